#pragma once

#include <QRect>
#include <QString>

class QWidget;

// The one way the windows build their controls by hand: each control gets
// the object name the tests and the layouts find it by.
namespace widgets {

/// A new @p T, child of @p parent, named @p name and placed at @p rect; a
/// null rect leaves its geometry to whoever lays it out.
template <typename T>
T *make(QWidget *parent, const char16_t *name, QRect rect = {})
{
    auto *w = new T(parent);
    w->setObjectName(QString::fromUtf16(name));
    if (!rect.isNull()) w->setGeometry(rect);
    return w;
}

/// The same with its text: the title of a group box, the text of any other
/// control.
template <typename T>
T *make(QWidget *parent, const char16_t *name, QRect rect, const QString &text)
{
    T *w = make<T>(parent, name, rect);
    if constexpr (requires { w->setTitle(text); })
        w->setTitle(text);
    else
        w->setText(text);
    return w;
}

}  // namespace widgets
