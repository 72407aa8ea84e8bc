// Renders the window's background photograph, a rock-fill dam in its mountain valley seen from
// downstream, and stores it as a JPEG of the window's picture size.

#include "tools/photo/jpeg_file.h"
#include "tools/photo/renderer.h"

#include <iostream>

namespace {

constexpr int width = 699;
constexpr int height = 488;
constexpr int samples_per_side = 2;
// Chosen so that the file comes out at about 70 KB, the size of a camera picture of this
// size: coarse enough to show the usual faint blocking, fine enough to keep the stones.
constexpr int quality = 68;

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: " << argv[0] << " OUTPUT.jpg\n";
        return 2;
    }
    const photo::Image image = photo::render_dam_photograph(width, height, samples_per_side);
    if (!photo::write_jpeg(image, argv[1], quality)) {
        std::cerr << "cannot write " << argv[1] << '\n';
        return 1;
    }
    return 0;
}
