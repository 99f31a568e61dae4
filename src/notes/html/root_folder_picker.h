#pragma once
// The note windows' root-folder choice: a drive list and a folder tree whose current folder is
// written into the path box (which can also be typed).

class QComboBox;
class QLineEdit;
class QTreeView;

namespace notes {

void bindRootFolderPicker(QComboBox* drives, QTreeView* folders, QLineEdit* path);

}  // namespace notes
