#pragma once

#include <QIcon>
#include <QPixmap>

namespace hc::ui {

// The program's own pictures, drawn at run time so that no image files need shipping.
namespace images {

// The record tree's image list, by index: 0 male patient, 1 male patient (selected),
// 2 other patient, 3 other patient (selected), 4 closed folder, 5 closed folder (selected),
// 6 open folder, 7 open folder (selected). Out-of-range indices give an empty pixmap.
inline constexpr int kTreeImageCount = 8;
QPixmap treeImage(int index, int size);

// The window icon: an ultrasound probe sending its fan of echoes.
QIcon windowIcon();

// The warning sign shown beside the upgrade notice on the login page.
QPixmap upgradeNotice(int size);

} // namespace images

} // namespace hc::ui
