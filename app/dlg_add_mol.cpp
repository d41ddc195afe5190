#include "app/dlg_add_mol.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <limits>

#include "app/fonts.h"
#include "app/guarded.h"
#include "fit/molecule_check.h"

namespace {

template <class TWidget>
TWidget* Make(QWidget* parent, const char* name, const QRect& place) {
  auto* widget = new TWidget(parent);
  widget->setObjectName(name);
  widget->setGeometry(place);
  return widget;
}

}  // namespace

TdlgAddMol::TdlgAddMol(const TAtomTable& atoms, TLog& log, QWidget* parent)
    : QDialog(parent), Atoms(atoms), Log(log) {
  setObjectName("dlgAddMol");
  setWindowTitle("Add Molecule");
  setFont(FormFont());
  setFixedSize(252, 97);

  Label1 = Make<QLabel>(this, "Label1", QRect(8, 12, 44, 14));
  Label1->setText("Name");
  eName = Make<QLineEdit>(this, "eName", QRect(60, 8, 184, 21));
  Label2 = Make<QLabel>(this, "Label2", QRect(8, 40, 44, 14));
  Label2->setText("Formula");
  eFormula = Make<QLineEdit>(this, "eFormula", QRect(60, 36, 184, 21));
  // A pasted formula of any length (Qt's default stops at 32767 characters).
  for (QLineEdit* edit : {eName, eFormula}) edit->setMaxLength(std::numeric_limits<int>::max());
  Label1->setBuddy(eName);
  Label2->setBuddy(eFormula);

  bbOk = Make<QPushButton>(this, "bbOk", QRect(88, 66, 75, 25));
  bbOk->setText("OK");
  bbOk->setIcon(style()->standardIcon(QStyle::SP_DialogOkButton));
  bbOk->setDefault(true);
  bbCancel = Make<QPushButton>(this, "bbCancel", QRect(169, 66, 75, 25));
  bbCancel->setText("Cancel");
  bbCancel->setIcon(style()->standardIcon(QStyle::SP_DialogCancelButton));

  setTabOrder(eName, eFormula);
  setTabOrder(eFormula, bbOk);
  setTabOrder(bbOk, bbCancel);

  connect(bbOk, &QPushButton::clicked, this, [this] { Guarded([this] { bbOkClick(); }); });
  // Esc and the close box reject as well, both without a check.
  connect(bbCancel, &QPushButton::clicked, this, &QDialog::reject);
}

void TdlgAddMol::bbOkClick() {
  const std::optional<std::string> formula =
      CheckMolecule(eName->text().toStdString(), eFormula->text().toStdString(), Atoms, Log);
  if (!formula) return;
  eFormula->setText(QString::fromStdString(*formula));
  accept();
}
