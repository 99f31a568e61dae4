#pragma once
// "Pending Client Master List": the clients waiting for approval; a click on a code opens the
// client master on it, and Release copies the ticked clients into the client master at once.

#include <QWidget>
#include <memory>

namespace Ui {
class CLNTMST_PENDING;
}

class CLNTMST_PENDING : public QWidget {
    Q_OBJECT
public:
    explicit CLNTMST_PENDING(QWidget* parent = nullptr);
    ~CLNTMST_PENDING() override;

    static void open(QWidget* parent);

    void fill();
    void release();
    // Ticks (or unticks) the Verify box of a row.
    void setVerified(int row, bool on);

private:
    std::unique_ptr<Ui::CLNTMST_PENDING> ui_;
};
