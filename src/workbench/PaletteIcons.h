#pragma once

// The palette's 32 x 32 button icons: the built-in ones, followed by the
// extra bitmaps listed in the settings file, in key order. Buttons keep their
// icon by index, so an extra icon whose file is gone keeps its place as a
// "?" placeholder.

#include <QPixmap>
#include <QStringList>
#include <vector>

class TPaletteIcons {
public:
    static constexpr int IconSize = 32;

    TPaletteIcons(); // the built-in icons

    static int BuiltInCount();
    int Count() const { return int(FIcons.size()); }
    // An index outside the list gives a null pixmap (a button without icon).
    QPixmap Icon(int AIndex) const;
    // Appends a bitmap that is exactly 32 x 32; false for any other size.
    bool Add(const QPixmap &ABitmap);

private:
    std::vector<QPixmap> FIcons;
};

// The "?" drawn for an extra icon whose file does not exist.
QPixmap MissingIconPlaceholder();

// Adds the extra icons (the paths of the "ICONS" section) to the list.
void LoadTaskImages(TPaletteIcons &AIcons, const QStringList &APaths);
