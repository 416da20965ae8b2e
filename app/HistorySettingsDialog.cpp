#include "app/HistorySettingsDialog.h"

#include <QCheckBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QSpinBox>

#include "dialogs/ModalDialog.h"

namespace mapvine {
namespace {

constexpr int kMaxRetentionDays = 36500;

QCheckBox* Check(QDialog& dialog, const char* name, const QString& text, bool checked) {
  auto* box = new QCheckBox(text, &dialog);
  box->setObjectName(name);
  box->setChecked(checked);
  return box;
}

}  // namespace

std::optional<HistorySettings> AskHistorySettings(QWidget* parent, const HistorySettings& current) {
  QDialog dialog(parent);
  dialog.setWindowTitle(QObject::tr("History Settings"));
  auto* form = new QFormLayout(&dialog);
  QCheckBox* keep = Check(dialog, "keep", QObject::tr("Keep a history of every refresh's changes"), current.keep);
  auto* days = new QSpinBox(&dialog);
  days->setObjectName("retentionDays");
  days->setRange(0, kMaxRetentionDays);
  days->setSpecialValueText(QObject::tr("forever"));
  days->setSuffix(QObject::tr(" days"));
  days->setValue(current.retentionDays);
  auto* database = new QLineEdit(current.database, &dialog);
  database->setObjectName("database");
  database->setPlaceholderText(QObject::tr("this computer's own file"));
  database->setToolTip(QObject::tr("An SQLite file, or postgresql://user:password@host:port/database to share "
                                   "one history with a team. Takes effect at the next start."));
  QCheckBox* notify =
      Check(dialog, "notify", QObject::tr("Desktop notifications during auto refresh"), current.notify);
  QCheckBox* inactive = Check(dialog, "notifyInactive", QObject::tr("Resources that went inactive"),
                              current.notifyInactive);
  QCheckBox* gone = Check(dialog, "notifyGone", QObject::tr("Resources no longer reported"), current.notifyGone);
  QCheckBox* recovered =
      Check(dialog, "notifyRecovered", QObject::tr("Resources that went active again"), current.notifyRecovered);
  form->addRow(keep);
  form->addRow(QObject::tr("Forget refreshes older than"), days);
  form->addRow(QObject::tr("Keep it in"), database);
  form->addRow(notify);
  for (QCheckBox* kind : {inactive, gone, recovered}) {
    form->addRow(QString(), kind);
    QObject::connect(notify, &QCheckBox::toggled, kind, &QWidget::setEnabled);
    kind->setEnabled(current.notify);
  }
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
  QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
  QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
  form->addRow(buttons);
  if (RunModal(dialog) != QDialog::Accepted) return std::nullopt;
  return HistorySettings{keep->isChecked(),     days->value(),          database->text().trimmed(),
                         notify->isChecked(),   inactive->isChecked(), gone->isChecked(),
                         recovered->isChecked()};
}

}  // namespace mapvine
