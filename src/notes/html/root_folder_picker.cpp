/*
 * Fills the drive list and links three widgets: choosing a drive re-roots the folder tree, and the
 * tree's current folder is written into the path box.
 */
#include "notes/html/root_folder_picker.h"

#include <QComboBox>
#include <QDir>
#include <QFileSystemModel>
#include <QLineEdit>
#include <QTreeView>

namespace notes {

void bindRootFolderPicker(QComboBox* drives, QTreeView* folders, QLineEdit* path) {
    // Owned by the tree, so it lives as long as the lambdas need it.
    auto* model = new QFileSystemModel(folders);
    model->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot);
    model->setRootPath(QString());
    folders->setModel(model);
    for (int c = 1; c < model->columnCount(); ++c) folders->hideColumn(c);
    for (const QFileInfo& drive : QDir::drives()) drives->addItem(drive.absolutePath());
    QObject::connect(drives, &QComboBox::currentTextChanged, folders,
                     [folders, model](const QString& drive) { folders->setRootIndex(model->index(drive)); });
    // Must follow setModel, which gives the view a new selection model.
    QObject::connect(folders->selectionModel(), &QItemSelectionModel::currentChanged, path,
                     [path, model](const QModelIndex& current) { path->setText(model->filePath(current)); });
}

}  // namespace notes
