#pragma once

// The palette file "Alg.act": which algorithms stand on which tab and in which
// category, in display order.

#include <QString>
#include <vector>

constexpr int PaletteTabCount = 5;
// Tab indexes: metal, reinforced concrete, masonry, timber, foundations.
extern const char16_t *const PaletteTabCaptions[PaletteTabCount];

struct TPaletteButton {
    QString Path;     // relative to the program folder, "Alg\..." with "\"
    qint32 Icon = 0;  // index in the palette's icon list
    qint32 Tab = 0;   // the button's own tab index
    QString Category; // and category caption
};

struct TPaletteCategory {
    QString Caption;
    std::vector<TPaletteButton> Buttons;
};

struct TPaletteTab {
    std::vector<TPaletteCategory> Categories;
};

class TPalette {
public:
    TPalette() : Tabs(PaletteTabCount) {}
    std::vector<TPaletteTab> Tabs;

    // Puts a button on the tab of its tab index, in the category of its
    // caption (an exact match first, then one ignoring letter case; a new
    // category otherwise). A tab index outside the palette is reported
    // through SoftError and the button is left out.
    void AddButton(const TPaletteButton &AButton);
    // The first button of the first category of a tab, or null.
    const TPaletteButton *FirstButton(int ATab) const;
};

// Writes the palette through a temporary file; raises EStreamError.
void SavePalette(const QString &AFileName, const TPalette &APalette);
QByteArray PaletteToBytes(const TPalette &APalette);

// Reads the palette: every button goes where its own tab index and category
// caption say. Counts and lengths are checked against the bytes left; a
// damaged file raises EStreamError.
TPalette LoadPalette(const QString &AFileName);
TPalette PaletteFromBytes(const QByteArray &ABytes);
