/*
 * Writes an Image's packed 8-bit RGB rows to a JPEG file through libjpeg's compressor. Header,
 * subsampling and quality are all set before compression starts, and then the rows are fed in from
 * top to bottom.
 */
#include "tools/photo/jpeg_file.h"

#include <cstdio>

#include <jpeglib.h>

namespace photo {

bool write_jpeg(const Image& image, const std::string& path, int quality) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    // Returns before any libjpeg state exists, so nothing needs destroying on this path.
    if (file == nullptr) return false;

    jpeg_compress_struct cinfo{};
    jpeg_error_mgr errors{};
    cinfo.err = jpeg_std_error(&errors);
    jpeg_create_compress(&cinfo);
    jpeg_stdio_dest(&cinfo, file);

    cinfo.image_width = static_cast<JDIMENSION>(image.width);
    cinfo.image_height = static_cast<JDIMENSION>(image.height);
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_RGB;
    // Needs in_color_space set beforehand and resets many fields, so the overrides must follow it.
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, quality, TRUE);
    cinfo.dct_method = JDCT_ISLOW;
    cinfo.optimize_coding = FALSE;

    // JFIF 1.01 with the unit set to dots per inch but no density given: the picture has no
    // physical size of its own, the window shows it pixel for pixel.
    cinfo.write_JFIF_header = TRUE;
    cinfo.JFIF_major_version = 1;
    cinfo.JFIF_minor_version = 1;
    cinfo.density_unit = 1;
    cinfo.X_density = 0;
    cinfo.Y_density = 0;

    // Luminance is sampled 2x2 against chroma 1x1, which halves colour resolution both ways.
    cinfo.comp_info[0].h_samp_factor = 2;
    cinfo.comp_info[0].v_samp_factor = 2;
    for (int chroma = 1; chroma < 3; ++chroma) {
        cinfo.comp_info[chroma].h_samp_factor = 1;
        cinfo.comp_info[chroma].v_samp_factor = 1;
    }

    jpeg_start_compress(&cinfo, TRUE);
    const auto stride = static_cast<std::size_t>(image.width) * 3;
    while (cinfo.next_scanline < cinfo.image_height) {
        // Each row starts width*3 bytes after the previous one; the const_cast only satisfies
        // libjpeg's non-const row type.
        JSAMPROW row = const_cast<JSAMPROW>(image.rgb.data() + cinfo.next_scanline * stride);
        jpeg_write_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    // A failing close also yields false, since buffered data is flushed there.
    return std::fclose(file) == 0;
}

}  // namespace photo
