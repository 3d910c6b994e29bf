#pragma once

class QApplication;

/// Makes Qt's own texts Chinese and the glyphs Simplified Chinese, whatever
/// the system's locale says: the program's texts are Chinese, so the standard
/// buttons, file dialogs, calendar and print preview must be too. Loads Qt's
/// Chinese translations (from the program folder's "translations" first, then
/// Qt's own folder), makes zh_CN the default locale and asks for the
/// Simplified Chinese face of the CJK font at a fixed size, so every machine
/// lays out the same texts in the same room. Returns false when no
/// translation of Qt could be loaded (the program still runs).
bool applyChineseUi(QApplication &app);
