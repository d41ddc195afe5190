/*
 * Lays out a fixed-size dialog for a name and a formula, and lets it close with Accepted only
 * after CheckMolecule has returned a formula. A catalogue pick merely fills in the two fields, so
 * picked and typed molecules pass through the same check in bbOkClick(). The caller reads the
 * result from the fields after the dialog has closed.
 */
#include "app/dlg_add_mol.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>

#include "app/fonts.h"
#include "app/guarded.h"
#include "app/make_widget.h"
#include "fit/molecule_check.h"
#include "fit/solvent_catalogue.h"

TdlgAddMol::TdlgAddMol(const TAtomTable& atoms, TLog& log, QWidget* parent)
    : QDialog(parent), Atoms(atoms), Log(log) {
  setObjectName("dlgAddMol");
  setWindowTitle("Add Molecule");
  setFont(FormFont());
  setFixedSize(252, 125);

  Label1 = Make<QLabel>(this, "Label1", QRect(8, 12, 44, 14));
  Label1->setText("Name");
  eName = Make<QLineEdit>(this, "eName", QRect(60, 8, 184, 21));
  Label2 = Make<QLabel>(this, "Label2", QRect(8, 40, 44, 14));
  Label2->setText("Formula");
  eFormula = Make<QLineEdit>(this, "eFormula", QRect(60, 36, 184, 21));
  TakeAnyLength({eName, eFormula});
  Label1->setBuddy(eName);
  Label2->setBuddy(eFormula);

  // The molecules that commonly stay in a sample, to pick by name: the pick fills both fields,
  // which the user may still change.
  Label3 = Make<QLabel>(this, "Label3", QRect(8, 68, 50, 14));
  Label3->setText("Common");
  cbCatalogue = Make<QComboBox>(this, "cbCatalogue", QRect(60, 64, 184, 21));
  // This prompt takes index 0, so the catalogue's molecules start at index 1 in the list.
  cbCatalogue->addItem("Pick a solvent or salt former");
  for (const TCatalogueMolecule& molecule : SolventCatalogue())
    cbCatalogue->addItem(QString::fromStdString(molecule.Name));
  cbCatalogue->setMaxVisibleItems(12);
  Label3->setBuddy(cbCatalogue);
  // QComboBox::activated comes only from a choice by the user, and also when the same entry is
  // chosen again, which refills fields edited since.
  connect(cbCatalogue, &QComboBox::activated, this, [this](int index) {
    if (index < 1) return;
    // The prompt shifts the list by one: index 3 is SolventCatalogue()[2]. The list and this
    // lookup both rely on the catalogue keeping its order.
    const TCatalogueMolecule& molecule = SolventCatalogue()[static_cast<std::size_t>(index - 1)];
    eName->setText(QString::fromStdString(molecule.Name));
    eFormula->setText(QString::fromStdString(molecule.Formula));
  });

  bbOk = Make<QPushButton>(this, "bbOk", QRect(88, 94, 75, 25));
  bbOk->setText("OK");
  bbOk->setIcon(style()->standardIcon(QStyle::SP_DialogOkButton));
  bbOk->setDefault(true);
  bbCancel = Make<QPushButton>(this, "bbCancel", QRect(169, 94, 75, 25));
  bbCancel->setText("Cancel");
  bbCancel->setIcon(style()->standardIcon(QStyle::SP_DialogCancelButton));

  setTabOrder(eName, eFormula);
  setTabOrder(eFormula, cbCatalogue);
  setTabOrder(cbCatalogue, bbOk);
  setTabOrder(bbOk, bbCancel);

  connect(bbOk, &QPushButton::clicked, this, [this] { Guarded([this] { bbOkClick(); }); });
  // Esc and the close box reject as well, both without a check.
  connect(bbCancel, &QPushButton::clicked, this, &QDialog::reject);
}

void TdlgAddMol::bbOkClick() {
  const std::optional<std::string> formula =
      CheckMolecule(eName->text().toStdString(), eFormula->text().toStdString(), Atoms, Log);
  if (!formula) return;
  // The checked formula replaces the typed text before accept(), so a caller woken by the closing
  // dialog already finds it; the name stays as typed.
  eFormula->setText(QString::fromStdString(*formula));
  accept();
}
