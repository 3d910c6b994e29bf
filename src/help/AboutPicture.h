#pragma once

#include <QImage>

/// The picture of the about window: 214 × 125 pixels, 24-bit colour
/// (QImage::Format_RGB888), drawn in code so that the program carries it
/// without a file. The same image on every call.
QImage aboutPicture();
