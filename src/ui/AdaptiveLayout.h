#pragma once

#include <QSize>

class QGroupBox;
class QWidget;

/// Places the caption, field and unit of every reading in the data panel:
/// three columns, each caption column as wide as its longest caption and each
/// unit column as wide as its longest unit at the current font, spread over
/// the panel's width (fields grow on wide panels); four rows, spread over
/// the compact panel's height, or at the design rows above the receive text
/// in the wide layout.
void layOutDataPanel(QGroupBox *panel, bool wide);

/// Scales the instrument panel and everything on it to the largest size with
/// the design proportions (640 x 460) that fits @p area, centred in it:
/// instruments, hint, buttons and their texts grow together.
void scaleInstrumentPanel(QWidget *panel, QSize area);
