// Writes the program's icon file: the window picture at 32 x 32 in black and white and in
// 16 colours, and at 16 x 16 in 16 colours, in the order the shell expects to find them.

#include "tools/icon/ico_file.h"

#include <fstream>
#include <iostream>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: " << argv[0] << " OUTPUT.ico\n";
        return 2;
    }
    const std::vector<icon::IconImage> images{
        {icon::draw_window_picture(32, true), 1},
        {icon::draw_window_picture(32, false), 4},
        {icon::draw_window_picture(16, false), 4},
    };
    const std::vector<std::uint8_t> bytes = icon::encode_ico(images);

    std::ofstream file(argv[1], std::ios::binary);
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!file) {
        std::cerr << "cannot write " << argv[1] << '\n';
        return 1;
    }
    return 0;
}
