// Writes the start-up palette, the eight default colours, as a palette file
// at the path given; the build runs it to put "Tesselo Default.Zbpal" into
// the program folder.
#include "grid/model/PaletteFile.h"
#include "grid/model/PaletteModel.h"

#include <QDateTime>
#include <cstdio>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <palette file>\n", argv[0]);
        return 2;
    }
    PaletteModel palette;
    palette.SetDefaultPalette();
    const palettefile::WriteResult written =
        palettefile::WritePalette(argv[1], palette.Rows(), QDateTime::currentDateTime());
    if (!written.written) {
        std::fprintf(stderr, "%s: %s\n", argv[1], written.errorText.c_str());
        return 1;
    }
    return 0;
}
