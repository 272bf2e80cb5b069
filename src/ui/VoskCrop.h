// The crop screen of a photo: a modal window over the picture at display
// size, with a bar on each side of the crop to drag and the OK and Cancel
// buttons. Its geometry and the photo's new subset are the photo module's
// (objects/VoskPhot.h: g_crop, Crop_Layout, Crop_Where, Crop_Move_Sides,
// Photo_Crop2).
#pragma once

#include "objects/VoskPhot.h"
#include "platform/Quickdraw.h"  // HWND
#include "platform/Types.h"

// The drag of sides in the crop window until the button is released, the
// window drawn again at each step.
void Crop_Track(HWND window, a_crop_sides sides);
// The crop screen of the lone selected photo in a modal window: the side
// bars dragged; Return, keypad Enter or OK set its subset to the crop
// (history OP_PHOTO_CROP); Escape or Cancel leave it as it was. The action
// of PHOTO_CROP_BUTTON, and the answer to the notice Crop_Screen_Open (a
// double click on a photo).
void Photo_Crop();
