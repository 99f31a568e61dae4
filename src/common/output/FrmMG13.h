#pragma once
// The report viewer window: one viewer control over the whole window.

#include <QDialog>
#include <memory>

namespace Ui {
class FrmMG13;
}
namespace report {
class Viewer;
}

namespace common {

class FrmMG13 : public QDialog {
    Q_OBJECT
public:
    explicit FrmMG13(QWidget* parent = nullptr);
    ~FrmMG13() override;

    void setCaption(const QString& caption) { setWindowTitle(caption); }
    QString caption() const { return windowTitle(); }
    report::Viewer* crv() const;

protected:
    void resizeEvent(QResizeEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    void placeViewer();
    std::unique_ptr<Ui::FrmMG13> ui_;
};

}  // namespace common
