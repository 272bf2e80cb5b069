// Labelled forms of the memory calls. The label names the caller for
// debugging; it is not stored.
#pragma once

#include "platform/Quickdraw.h"
#include "platform/SysMem.h"

Handle New_HandleX(const char* label, uint32 byteCount);
Handle New_Handle_ClearX(const char* label, uint32 byteCount);
Handle New_Handle_EmptyX(const char* label);
Ptr New_PtrX(const char* label, uint32 byteCount);
Ptr New_Ptr_ClearX(const char* label, uint32 byteCount);
void Dispose_HandleX(Handle& h);
void Dispose_PtrX(Ptr& p);
// A new empty region (NewRgn), and a region deleted with its variable set
// to NIL (a NIL variable is left alone).
RgnHandle NewRgnX(const char* label);
void DisposeRgnX(RgnHandle& r);

// Block tracking hooks of the debug build; they do nothing.
void Add_Block(const char* label, const void* block);
void Free_Block(const void* block);
void Dump_Memory();
