#pragma once
// The images of the panels' trees: the image pairs of the item kinds (a normal and a selected
// picture each) and the decoded icons of PlayStation saves, drawn as the items' own images.
#include "card/IconDecoder.h"
#include <QIcon>
#include <QImage>

namespace ombrel::ui {

// Image pair i as an item image: its normal picture, and its selected picture while the item is
// selected. An empty icon for a pair outside the list.
QIcon treeImagePair(int pair);

// One image of a save's icon, 16 x 16, in the icon palette.
QImage saveIconImage(const ps::IconImage& image);

} // namespace ombrel::ui
