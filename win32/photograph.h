#pragma once
// The dam photograph: the JPEG bytes kept whole in the executable's resources, decoded by
// the Windows Imaging Component when the window is created, and drawn one image pixel to
// one screen pixel at 96 dpi, scaled with the rest of the layout elsewhere.

#include <wincodec.h>
#include <windows.h>
#include <wrl/client.h>

#include <optional>

#include "win32/gdi_objects.h"

namespace veltrane::win32 {

class Photograph {
public:
    // Nothing when the module carries no such resource (the thread's last error says why).
    // Empty when the platform cannot decode it: the picture box then shows its plain background.
    static std::optional<Photograph> fromResource(HMODULE module, int resourceId);

    bool empty() const { return pixels_ == nullptr; }
    SIZE sizeAt(int dpi) const;
    UniqueBitmap renderAt(int dpi) const;

private:
    Microsoft::WRL::ComPtr<IWICImagingFactory> factory_;
    Microsoft::WRL::ComPtr<IWICBitmapSource> pixels_;  // decoded once, 32 bits a pixel
};

}  // namespace veltrane::win32
