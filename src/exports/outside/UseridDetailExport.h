#pragma once
// "Userid Detail Export": the terminal and user-id mapping to a comma-separated file.

#include <QWidget>
#include <memory>

namespace Ui {
class UseridDetailExport;
}

class UseridDetailExport : public QWidget {
    Q_OBJECT
public:
    explicit UseridDetailExport(QWidget* parent = nullptr);
    ~UseridDetailExport() override;
    static UseridDetailExport* open(QWidget* parent);

    // "E&xport (F9)".
    void Export();

private:
    std::unique_ptr<Ui::UseridDetailExport> ui_;
};
