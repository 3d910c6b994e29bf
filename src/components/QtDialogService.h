#pragma once

#include "components/DialogService.h"

#include <QPointer>

class QWidget;

/// The dialog service of the running program: QMessageBox and QFileDialog,
/// modal over the given parent window.
class QtDialogService : public DialogService {
public:
    explicit QtDialogService(QWidget *parent = nullptr) : m_parent(parent) {}

    void setParent(QWidget *parent) { m_parent = parent; }

    MessageAnswer showMessage(const MessageBoxRequest &request) override;
    std::optional<QString> chooseFile(const FileDialogRequest &request) override;

private:
    QPointer<QWidget> m_parent;
};
