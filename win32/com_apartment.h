#pragma once
// A single-threaded COM apartment for the thread that makes it, left at the end of its scope
// if joining it succeeded. The image decoder is a COM component.

#include <objbase.h>

namespace veltrane::win32 {

class ComApartment {
public:
    ComApartment() : joined_(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)) {}
    ~ComApartment() {
        if (SUCCEEDED(joined_)) CoUninitialize();
    }
    ComApartment(const ComApartment&) = delete;
    ComApartment& operator=(const ComApartment&) = delete;

private:
    HRESULT joined_;
};

}  // namespace veltrane::win32
