#pragma once

#include <QHash>
#include <QImage>
#include <QProxyStyle>

/// The application's style, except that the panel of a line edit (its frame
/// and background) is drawn once per look and copied from then on. Set on
/// the fields that show readings: each reading changes their texts, and
/// without the copy every change has the style draw the rounded frame again,
/// which costs several times the text.
///
/// The copy is taken with the window's background under it, so that it
/// comes out exactly as the panel drawn on the window; a field whose window
/// background is not one plain colour is drawn by the style as usual.
class CachedPanelStyle : public QProxyStyle {
    Q_OBJECT

public:
    CachedPanelStyle();

    void drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
                       const QWidget *widget = nullptr) const override;

    /// How many panels were drawn by the style so far (each look once).
    int drawnPanels() const { return m_drawn; }

private:
    mutable QHash<QByteArray, QImage> m_panels;
    mutable int m_drawn = 0;
};
