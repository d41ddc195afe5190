#pragma once
// TdlgAddMol: the modal dialog that asks for a solvent molecule, a name and a formula. OK
// checks both (CheckMolecule, which reports a failure through the log's "Error" box and keeps
// the dialog open) and, when they pass, writes the formula to store into eFormula and closes
// with Accepted: " CH3COCH3 " becomes CH3COCH3, C6H6*H2O becomes C6H6.

#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class TAtomTable;
class TLog;

class TdlgAddMol : public QDialog {
  Q_OBJECT

 public:
  // `atoms` and `log` must outlive the dialog.
  TdlgAddMol(const TAtomTable& atoms, TLog& log, QWidget* parent = nullptr);

  QLabel* Label1;
  QLabel* Label2;
  QLineEdit* eName;
  QLineEdit* eFormula;
  QLabel* Label3;
  // The catalogue of common work-up solvents and salt formers; a pick fills the two fields.
  QComboBox* cbCatalogue;
  QPushButton* bbOk;
  QPushButton* bbCancel;

 private:
  void bbOkClick();

  const TAtomTable& Atoms;
  TLog& Log;
};
