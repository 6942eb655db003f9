// CMYK and YCCK JPEGs as Adobe's programs write them: four components, the
// Adobe marker, the values stored inverted (255: no ink). Written here with
// libjpeg itself, and decoded to the picture they show: a black 'F' and a red
// square on white paper.
#include <gtest/gtest.h>

#include <cstdio>
#include <vector>

#include <jpeglib.h>

#include "logos/picture_decode.h"

namespace stampa {
namespace {

constexpr int kSize = 16;

bool InF(int x, int y) {
    return x >= 3 && x <= 5 && y >= 2 && y <= 13   ? true
           : y >= 2 && y <= 4 && x >= 3 && x <= 12 ? true
                                                   : y >= 7 && y <= 8 && x >= 3 && x <= 9;
}
bool InRedSquare(int x, int y) {
    return x >= 12 && y >= 10 && x <= 14 && y <= 14;
}

// The inks of a pixel, inverted as Adobe stores them.
void AdobeInks(int x, int y, JSAMPLE* cmyk) {
    int c = 0, m = 0, yellow = 0, k = 0;
    if (InF(x, y))
        k = 255;
    else if (InRedSquare(x, y))
        m = yellow = 255;
    const int inks[4] = {c, m, yellow, k};
    for (int i = 0; i < 4; ++i)
        cmyk[i] = static_cast<JSAMPLE>(255 - inks[i]);
}

std::vector<unsigned char> AdobeJpeg(J_COLOR_SPACE stored) {
    jpeg_compress_struct info{};
    jpeg_error_mgr errors{};
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = kSize;
    info.image_height = kSize;
    info.input_components = 4;
    info.in_color_space = JCS_CMYK;
    jpeg_set_defaults(&info);
    jpeg_set_colorspace(&info, stored);  // writes the Adobe marker for CMYK and YCCK
    jpeg_set_quality(&info, 100, TRUE);
    for (int i = 0; i < info.num_components; ++i)  // no subsampling: the square's edge stays sharp
        info.comp_info[i].h_samp_factor = info.comp_info[i].v_samp_factor = 1;
    jpeg_start_compress(&info, TRUE);
    std::vector<JSAMPLE> row(kSize * 4);
    while (info.next_scanline < info.image_height) {
        for (int x = 0; x < kSize; ++x)
            AdobeInks(x, static_cast<int>(info.next_scanline), &row[x * 4]);
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&info, rows, 1);
    }
    jpeg_finish_compress(&info);
    std::vector<unsigned char> jpeg(buffer, buffer + size);
    jpeg_destroy_compress(&info);
    std::free(buffer);
    return jpeg;
}

TEST(JpegCmyk, AdobeCmykAndYcckShowTheirPicture) {
    for (const J_COLOR_SPACE stored : {JCS_CMYK, JCS_YCCK}) {
        SCOPED_TRACE(stored == JCS_CMYK ? "CMYK" : "YCCK");
        const DecodedPicture d = DecodePicture(AdobeJpeg(stored));
        ASSERT_EQ(d.error, PictureError::None);
        ASSERT_EQ(d.picture.width, kSize);
        for (int y = 0; y < kSize; ++y) {
            for (int x = 0; x < kSize; ++x) {
                const unsigned char* p = &d.picture.pixels[(y * kSize + x) * 3];
                const int r = p[0], g = p[1], b = p[2];
                if (InF(x, y))
                    EXPECT_TRUE(r < 40 && g < 40 && b < 40) << x << "," << y;
                else if (InRedSquare(x, y))
                    EXPECT_TRUE(r > 200 && g < 60 && b < 60) << x << "," << y;
                else
                    EXPECT_TRUE(r > 215 && g > 215 && b > 215) << x << "," << y;
            }
        }
    }
}

}  // namespace
}  // namespace stampa
