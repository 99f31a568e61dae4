#pragma once
// "Backup of Database": the company schema dumped into a chosen folder.

#include <QWidget>
#include <memory>

namespace Ui {
class backup;
}

class backup : public QWidget {
    Q_OBJECT
public:
    explicit backup(QWidget* parent = nullptr);
    ~backup() override;

    static backup* open(QWidget* parent);

    void Backup();

private:
    std::unique_ptr<Ui::backup> ui_;
};
