// Draws every picture of Kelvara from code and writes them into one folder.
// Deterministic: the same build writes the same files. Re-run it by hand after
// changing a picture, then commit material/graphic/:
//   cmake --build <build> --target picture-generator
//   <build>/tools/picture-generator/picture-generator material/graphic
#include <cstdio>
#include <cstdlib>

#include "art.h"

Canvas Sheet(int cols, int rows, int w, int h, const std::function<void(Canvas&, int)>& drawCell) {
    Canvas sheet(cols * w, rows * h);
    for (int i = 0; i < cols * rows; ++i) {
        Canvas cell(w, h);
        drawCell(cell, i);
        Blit(sheet, cell, (i % cols) * w, (i / cols) * h);
    }
    return sheet;
}

namespace {

void Check(bool ok, const std::string& path) {
    if (ok) return;
    std::fprintf(stderr, "picture-generator: cannot write %s\n", path.c_str());
    std::exit(1);
}

}  // namespace

void Save(const std::string& dir, const std::string& name, const Canvas& c, bool transparent) {
    Check(WritePng(dir + "/" + name, c, transparent), dir + "/" + name);
}

void SaveSprite(const std::string& dir, const std::string& name, const Canvas& c) {
    Check(WritePngFlattened(dir + "/" + name, c, Slot()), dir + "/" + name);
}

void SaveJpeg(const std::string& dir, const std::string& name, const Canvas& c) {
    Check(WriteJpeg(dir + "/" + name, c, 92), dir + "/" + name);
}

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <output folder>\n", argv[0]);
        return 2;
    }
    std::string dir = argv[1];
    WriteTiles(dir);
    WriteSprites(dir);
    WriteEffects(dir);
    WriteScreens(dir);
    return 0;
}
