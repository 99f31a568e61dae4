#include "app/FrmAboutNew.h"

#include <QDir>
#include <QPixmap>

#include "platform/files/text_files.h"
#include "platform/ui/messages.h"
#include "ui_FrmAboutNew.h"

FrmAboutNew::FrmAboutNew(QWidget* parent) : QWidget(parent), ui_(std::make_unique<Ui::FrmAboutNew>()) {
    ui_->setupUi(this);
    QPalette p = palette();
    p.setColor(QPalette::Window, QColor(255, 224, 192));
    setPalette(p);
    QFont address = ui_->Label2->font();
    address.setPointSizeF(9.75);
    ui_->Label2->setFont(address);
    const QString logo = logoFile();
    if (logo.isEmpty()) return;
    QPixmap picture;
    if (!picture.load(logo)) {
        ui::message(this, QString(), QStringLiteral("Invalid picture: %1").arg(logo), ui::Icon::None);
        return;
    }
    ui_->Image1->setPixmap(picture);
    ui_->Image1->resize(picture.size());
    ui_->Image1->setVisible(true);
    ui_->Label1->move(ui_->Image1->geometry().right() + 12, ui_->Label1->y());
}

FrmAboutNew::~FrmAboutNew() = default;

void FrmAboutNew::showCompany(const QString& name, const QString& address) {
    ui_->Label1->setText(name);
    ui_->Label2->setText(address);
}

QString FrmAboutNew::logoFile() {
    const QDir folder(files::programFolder());
    for (const QString& f : folder.entryList(QDir::Files))
        if (f.compare(QLatin1String("logo.bmp"), Qt::CaseInsensitive) == 0) return folder.filePath(f);
    return QString();
}
