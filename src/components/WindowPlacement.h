#pragma once

class QWidget;

/// Places @p window centred over the window of its parent (falling back to
/// the screen when it has none) and keeps it on that screen's free area, so a
/// dialog opens where the user is looking rather than at the screen's corner.
void centreOverParent(QWidget *window);
