// The print jobs' PDF writer: a document of several pages sharing an image
// reads back, by poppler's tools, with every pixel of the image as given; a
// failing sink stops the document; numbers are written as PDF reads them.
#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "TempDirSupport.h"
#include "TestSupport.h"
#include "host/HostPdf.h"

namespace {

class HostPdfTest : public testdir::TempDirTest {
 protected:
  HostPdfTest() : TempDirTest("hostpdf") {}
  // Writes a document of two pages showing one image of noise (w x h, its
  // rows `stride` pixels apart) and reads it back.
  void Check_Image_Document(int32 w, int32 h, int32 stride, int32 workers);
};

// What a shell command prints on its standard output and error.
std::string Shell(const std::string& cmd) {
  std::string out;
  if (FILE* f = popen((cmd + " 2>&1").c_str(), "r")) {
    char buf[4096];
    for (size_t n; (n = std::fread(buf, 1, sizeof buf, f)) > 0;) out.append(buf, n);
    pclose(f);
  }
  return out;
}

// Pixels whose rows differ from the row above by every amount, the byte
// differences wrapping both ways, so that the rows' prediction shows any slip.
std::vector<uint32> Noise(int32 w, int32 h) {
  std::vector<uint32> px(size_t(w) * size_t(h));
  uint32 s = 12345;
  for (uint32& p : px) {
    s = s * 1103515245u + 12345u;
    p = (s >> 8) & 0xFFFFFFu;
  }
  return px;
}

// A small image in one piece, and a large one compressed in bands by
// several workers (the bands must join into one stream with one checksum).
TEST_F(HostPdfTest, PagesShareAnImageThatReadsBackPixelForPixel) {
  REQUIRE_TOOL("pdfimages");
  REQUIRE_TOOL("pdfinfo");
  const struct {
    int32 w, h, stride, workers;
  } cases[] = {{37, 23, 41, 0}, {301, 530, 307, 3}};  // rows of the source wider than the image
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.w << " x " << c.h << ", " << c.workers << " workers");
    Check_Image_Document(c.w, c.h, c.stride, c.workers);
  }
}

void HostPdfTest::Check_Image_Document(int32 kW, int32 kH, int32 kStride, int32 workers) {
  std::vector<uint32> src(size_t(kStride) * kH, 0xFFFFFFFFu);
  const std::vector<uint32> noise = Noise(kW, kH);
  for (int32 y = 0; y < kH; ++y)
    for (int32 x = 0; x < kW; ++x) src[size_t(y) * kStride + size_t(x)] = noise[size_t(y) * kW + size_t(x)] | 0xAB000000u;

  const std::string pdf = dir + "/doc.pdf";
  std::ofstream out(pdf, std::ios::binary);
  HostPdfWriter w(
      [&out](const uint8* d, size_t n) {
        out.write(reinterpret_cast<const char*>(d), std::streamsize(n));
        return bool(out);
      },
      workers);
  const uint32 image = w.Image(src.data(), kStride, kW, kH);
  ASSERT_NE(image, 0u);
  const std::string draw = "q 100 0 0 80 10 20 cm /I" + std::to_string(image) + " Do Q\n";
  const uint32 first = w.Content(draw + "0.5 0 1 rg 0 0 5 5 re f\n");
  const uint32 second = w.Content(draw);
  ASSERT_NE(first, 0u);
  ASSERT_NE(second, 0u);
  EXPECT_TRUE(w.Page(200, 300, first, {image}));
  EXPECT_TRUE(w.Page(300, 200.5, second, {image}));
  ASSERT_TRUE(w.Finish());
  EXPECT_FALSE(w.Failed());
  out.close();

  // The image's stream inflates, its checksum agreeing, to every row with
  // its filter byte.
  const std::string bytes = testdir::Read_Text(pdf);
  const size_t dict = bytes.find("/Subtype /Image");
  ASSERT_NE(dict, std::string::npos);
  const size_t len_at = bytes.find("/Length ", dict), data = bytes.find("stream\n", dict) + 7;
  ASSERT_LT(len_at, data);
  const size_t len = size_t(std::atoll(bytes.c_str() + len_at + 8));
  ASSERT_LE(data + len, bytes.size());
  std::vector<uint8> rows(size_t(kH) * (size_t(kW) * 3 + 1) + 1);
  uLongf got = uLongf(rows.size());
  EXPECT_EQ(uncompress(rows.data(), &got, reinterpret_cast<const Bytef*>(bytes.data() + data), uLong(len)), Z_OK);
  EXPECT_EQ(got, rows.size() - 1);

  const std::string info = Shell("pdfinfo '" + pdf + "'");
  const size_t pages = info.find("Pages:");
  ASSERT_NE(pages, std::string::npos) << info;
  EXPECT_EQ(std::atoi(info.c_str() + pages + 6), 2) << info;
  EXPECT_EQ(info.find("Error"), std::string::npos) << info;
  // One image object, shown on both pages: each line of the list gives the
  // page, a number, the type and, eleventh, the object.
  std::istringstream list(Shell("pdfimages -list '" + pdf + "'"));
  std::vector<std::pair<int, std::string>> uses;
  for (std::string line; std::getline(list, line);) {
    std::istringstream fields(line);
    std::vector<std::string> f;
    for (std::string t; fields >> t;) f.push_back(t);
    if (f.size() > 10 && f[2] == "image") uses.push_back({std::atoi(f[0].c_str()), f[10]});
  }
  ASSERT_EQ(uses.size(), 2u);
  EXPECT_EQ(uses[0].first, 1);
  EXPECT_EQ(uses[1].first, 2);
  EXPECT_EQ(uses[0].second, std::to_string(image));
  EXPECT_EQ(uses[1].second, std::to_string(image));

  ASSERT_EQ(Shell("pdfimages -f 1 -l 1 '" + pdf + "' '" + dir + "/img'"), "");
  std::ifstream ppm(dir + "/img-000.ppm", std::ios::binary);
  std::string magic;
  int32 pw = 0, ph = 0, maxval = 0;
  ppm >> magic >> pw >> ph >> maxval;
  ppm.get();
  ASSERT_EQ(magic, "P6");
  ASSERT_EQ(pw, kW);
  ASSERT_EQ(ph, kH);
  std::vector<uint8> rgb(size_t(kW) * kH * 3);
  ppm.read(reinterpret_cast<char*>(rgb.data()), std::streamsize(rgb.size()));
  ASSERT_TRUE(ppm);
  int32 wrong = 0;
  for (size_t i = 0; i < noise.size(); ++i) {
    const uint32 got = uint32(rgb[3 * i]) << 16 | uint32(rgb[3 * i + 1]) << 8 | rgb[3 * i + 2];
    wrong += got != noise[i];
  }
  EXPECT_EQ(wrong, 0);
}

TEST_F(HostPdfTest, AFailedWriteStopsTheDocument) {
  const std::vector<uint32> px = Noise(300, 300);  // more than the writer holds back
  int calls = 0, after_failure = 0;
  HostPdfWriter w([&](const uint8*, size_t) {
    if (calls++ > 0) ++after_failure;
    return false;
  });
  EXPECT_EQ(w.Image(px.data(), 300, 300, 300), 0u);
  EXPECT_TRUE(w.Failed());
  EXPECT_EQ(w.Content("0 0 1 1 re f"), 0u);
  EXPECT_FALSE(w.Page(10, 10, 1, {}));
  EXPECT_FALSE(w.Finish());
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(after_failure, 0);
}

TEST(HostPdfNumber, WritesIntegersBareAndOtherValuesWithoutTrailingZeros) {
  const struct {
    double v;
    int decimals;
    const char* text;
  } cases[] = {
      {0, 4, "0"},           {1, 4, "1"},          {-7, 4, "-7"},       {595.2, 4, "595.2"},
      {-2.25, 4, "-2.25"},   {1.0 / 3, 4, "0.3333"}, {2.0 / 3, 6, "0.666667"}, {0.99999, 4, "1"},
      {1e-9, 6, "0"},        {841.92, 6, "841.92"},
  };
  for (const auto& c : cases) {
    std::string s;
    Host_Pdf_Number(s, c.v, c.decimals);
    EXPECT_EQ(s, c.text) << c.v;
  }
}

}  // namespace
