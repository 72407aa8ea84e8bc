#include "win32/photograph.h"

#include "win32/dpi.h"

namespace veltrane::win32 {

using Microsoft::WRL::ComPtr;

std::optional<Photograph> Photograph::fromResource(HMODULE module, int resourceId) {
    HRSRC resource = FindResourceW(module, MAKEINTRESOURCEW(resourceId), RT_RCDATA);
    if (!resource) return std::nullopt;
    HGLOBAL loaded = LoadResource(module, resource);
    // Resource memory lives as long as the module: the stream may point straight into it.
    auto* bytes = loaded ? static_cast<BYTE*>(LockResource(loaded)) : nullptr;
    const DWORD size = SizeofResource(module, resource);
    if (!bytes || size == 0) return std::nullopt;

    Photograph photograph;

    ComPtr<IWICImagingFactory> factory;
    ComPtr<IWICStream> stream;
    ComPtr<IWICBitmapDecoder> decoder;
    ComPtr<IWICBitmapFrameDecode> frame;
    ComPtr<IWICFormatConverter> converter;
    ComPtr<IWICBitmap> decoded;
    const bool ok =
        SUCCEEDED(CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER, IID_PPV_ARGS(&factory))) &&
        SUCCEEDED(factory->CreateStream(&stream)) && SUCCEEDED(stream->InitializeFromMemory(bytes, size)) &&
        SUCCEEDED(factory->CreateDecoderFromStream(stream.Get(), nullptr, WICDecodeMetadataCacheOnDemand, &decoder)) &&
        SUCCEEDED(decoder->GetFrame(0, &frame)) && SUCCEEDED(factory->CreateFormatConverter(&converter)) &&
        SUCCEEDED(converter->Initialize(frame.Get(), GUID_WICPixelFormat32bppBGR, WICBitmapDitherTypeNone, nullptr, 0.0,
                                        WICBitmapPaletteTypeCustom)) &&
        SUCCEEDED(factory->CreateBitmapFromSource(converter.Get(), WICBitmapCacheOnLoad, &decoded));
    if (!ok) return photograph;
    photograph.factory_ = factory;
    photograph.pixels_ = decoded;
    return photograph;
}

SIZE Photograph::sizeAt(int dpi) const {
    UINT width = 0, height = 0;
    if (pixels_) pixels_->GetSize(&width, &height);
    return SIZE{MulDiv(static_cast<int>(width), dpi, kDefaultDpi), MulDiv(static_cast<int>(height), dpi, kDefaultDpi)};
}

UniqueBitmap Photograph::renderAt(int dpi) const {
    if (!pixels_) return nullptr;
    const SIZE size = sizeAt(dpi);
    ComPtr<IWICBitmapSource> source = pixels_;
    if (dpi != kDefaultDpi) {
        ComPtr<IWICBitmapScaler> scaler;
        if (FAILED(factory_->CreateBitmapScaler(&scaler)) ||
            FAILED(scaler->Initialize(pixels_.Get(), static_cast<UINT>(size.cx), static_cast<UINT>(size.cy),
                                      WICBitmapInterpolationModeFant)))
            return nullptr;
        source = scaler;
    }
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = size.cx;
    info.bmiHeader.biHeight = -size.cy;  // top-down rows, as WIC hands them out
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    UniqueBitmap bitmap(CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
    if (!bitmap) return nullptr;
    const UINT stride = static_cast<UINT>(size.cx) * 4;
    if (FAILED(source->CopyPixels(nullptr, stride, stride * static_cast<UINT>(size.cy), static_cast<BYTE*>(bits))))
        return nullptr;
    return bitmap;
}

}  // namespace veltrane::win32
