#pragma once
// TdlgMain: the main window. The formula and the observed C, H and N percentages, the two
// commands (Calculate CHN, the default button, so Enter in any edit field runs it; Calculate
// Mass), the result memo, the solvent list with its commands, and a status bar with its note
// and the link to the user guide. The window resizes: the memo and the solvent list take the
// room it gains, and its size and division are remembered.
//
// The window owns the element table, the candidates of the last Calculate CHN run and the log
// (log.data beside the element table).

#include <QDialog>
#include <QString>
#include <memory>
#include <vector>

#include "app/number_field.h"
#include "chem/element_table.h"
#include "fit/solvate_advisor.h"
#include "fit/solvent_search.h"
#include "fit/solvents.h"
#include "isotope/mass_command.h"
#include "log/log.h"
#include "log/log_place.h"
#include "report/characterisation.h"
#include "report/provenance.h"

class QAction;
class QSettings;
class TAdviceControls;
class TAdviceTable;
class QCheckBox;
class QFrame;
class QGroupBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QShowEvent;
class QHideEvent;
class QKeyEvent;
class QSplitter;
class QTableWidget;
class QToolButton;
class TURLLabel;

class TdlgMain : public QDialog {
  Q_OBJECT

 public:
  // The program's window: its element table, guide and log where an installed or a portable
  // copy of the program keeps them (log/log_place.h).
  explicit TdlgMain(QWidget* parent = nullptr);
  // A window whose element table and log are the files ptable.dat and log.data in `appPath`
  // (a folder, with or without its final '/').
  // Throws TTableError when ptable.dat cannot be read or holds a malformed line.
  explicit TdlgMain(const QString& appPath, QWidget* parent = nullptr);
  // A window whose element table and guide are in `places.DataFolder` and whose log is
  // OpenProgramLog(places); a log without a place is said once on stderr when something is to
  // be logged, never in a box.
  // Throws TTableError like the one above.
  explicit TdlgMain(const TProgramPlaces& places, QWidget* parent = nullptr);
  // Closes the log first, then frees the element table and the candidates.
  ~TdlgMain() override;

  // The solvent list as the search reads it: every row of lvAdds in order, with its check.
  std::vector<TSolventRow> SolventRows() const;

  QFrame* Panel1;
  QSplitter* Splitter1;
  QFrame* Panel2;
  QFrame* Panel4;
  // The status bar's note (what was copied, undone or replaced), left of the link.
  QLabel* lStatus;
  // Undoes the last Delete or Reset to defaults of the solvent list (as Ctrl+Z in the list
  // does); shown while there is one to undo.
  QToolButton* sbUndo;
  QLineEdit* eEdit;
  QLabel* Label4;
  QLabel* Label1;
  TNumberField* eC;
  QLabel* Label2;
  TNumberField* eH;
  QLabel* Label3;
  TNumberField* eN;
  // Found values of other elements for the advice: "S=9.10; Cl=5.93".
  QLabel* Label10;
  QLineEdit* eOther;
  // The row of the observed values, which ends in Calculate CHN; the row of Calculate Mass.
  QHBoxLayout* ObservedRow;
  QHBoxLayout* CommandsRow;
  QPushButton* bbCalcl;
  QLabel* Label5;
  QLineEdit* eCHN;
  QToolButton* sbCopy;
  QGroupBox* GroupBox1;
  QCheckBox* cbUseCombine;
  QLabel* Label6;
  TNumberField* eThreshold;
  QLabel* Label7;
  QPushButton* bbCalcMass;
  // The advice table above the memo, both below the inputs.
  QSplitter* Splitter2;
  TAdviceTable* AdviceTable;
  QPushButton* bbFindFormula;  // "Find Formula": the formula finder, claiming eEdit's formula
  QPushButton* bbReport;       // "Report...": the characterisation report of a compound list
  // "Copy characterisation": the EA sentence of the formula and found values in the remembered
  // journal style, with what it was computed with as an HTML comment.
  QPushButton* bbCopyCharacterisation;
  QFrame* Panel3;
  QPlainTextEdit* mMemo;
  QTableWidget* lvAdds;
  QPushButton* bbAdd;
  QPushButton* bbExit;
  TURLLabel* URLLabel1;
  QMenu* pmMenu;
  QAction* pmiSelectall;
  QAction* pmiSelectNone;
  QAction* pmiInvert;
  QAction* pmiFix;  // "Fix amount…": hold the selected solvent at an amount known from NMR
  QAction* pmiDelete;
  QAction* pmiReset;
  // The tolerance and σ fields of the advice and its "Copy Anal." button.
  TAdviceControls* AdviceControls;

  // The solvents held at an amount in the advice (by row name), set with "Fix amount…".
  std::vector<TFixedAmount> FixedAmounts;

  // Candidates of the last Calculate CHN run, best first; emptied when the next run starts.
  std::vector<TCHN> Candidates;
  // The solvate advice of the last Calculate CHN run.
  TSolvateAdvice Advice;
  // Where the lines of the command begin in the memo (after its notes).
  int MemoLinesStart = 0;
  // The remembered solvent rows and advice fields (Qt's settings store).
  std::unique_ptr<QSettings> Settings;
  // The folder of ptable.dat and log.data, ending in '/'.
  QString AppPath;
  TAtomTable Atoms;
  std::unique_ptr<TLog> Log;

  // The status bar's note: what was done ("Copied"), or in the error colour what was not and
  // why. A note that is not an error goes after a few seconds.
  enum class TNote { Done, Refused };
  void ShowNote(const QString& text, TNote kind);

 protected:
  void showEvent(QShowEvent* event) override;
  // Remembers the window's size and division for the next start.
  void hideEvent(QHideEvent* event) override;
  // Esc does not close the main window (a dialog's default).
  void keyPressEvent(QKeyEvent* event) override;
  // Space in the solvent list toggles the current row's box, whichever cell is current.
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void CreateControls();
  void CreateInputs();
  void CreateSolventList();
  void CreateStatusBar();
  // Binds a signal of `sender` to a handler of this window, run through Guarded.
  template <class TSender, class TSignal>
  void Bind(TSender* sender, TSignal signal, void (TdlgMain::*handler)());

  // The row's check box and texts; a new row is inserted where the caption order puts it.
  void InsertSolventRow(const TSolventRow& row);
  void SetEveryCheck(bool (*state)(bool checked));
  void ClearCandidates();
  void RememberPlace();
  // The advice of the last run in the table, shown when there is advice.
  void ShowAdviceTable();

  void FormShow();
  void bbCalclClick();
  void bbCalcMassClick();
  void bbFindFormulaClick();
  void bbReportClick();
  // The formula finder with `mz` and `ion` filled in (either may be empty); its rows open
  // pattern windows, and theirs the finder again.
  void OpenFormulaFinder(const QString& mz, const QString& ion);
  // A pattern window for a result that has a pattern, modal.
  void ShowPatternWindow(const TMassInput& input, const TMassResult& result);
  void pmiSelectallClick();
  void pmiSelectNoneClick();
  void pmiInvertClick();
  // Asks the amount of the selected row's solvent per formula unit (from ¹H NMR) and holds it
  // there in the advice; an empty answer lets the advice fit it again.
  void pmiFixClick();
  // Removes the selected row (the Delete key in the list too); "Reset to defaults" asks, then
  // brings back the 11 rows, all checked. Both can be undone.
  void pmiDeleteClick();
  void pmiResetClick();
  // Says what was done to the list and offers to undo it.
  void ShowUndo(const QString& done);
  void UndoListChange();
  // Copies the journal sentence of the suggestion whose memo line holds the cursor, else of
  // the best.
  void bbCopyAnalClick();
  // Copies a suggestion's journal sentence; one outside the tolerance only when the user says
  // so.
  void CopySuggestion(const TSuggestion& suggestion);
  // Puts `text` on the clipboard (plain and HTML) and says so in the status bar.
  void Copy(const QString& text);
  // The characterisation of the formula and found values as typed, in the remembered style.
  TCharacterisation CurrentCharacterisation() const;
  // The program and the element table, as a result's provenance begins.
  TProvenance ProgramProvenance() const;
  void bbCopyCharacterisationClick();
  void UpdateCopyCharacterisation();
  // The rows and their checks, remembered at every change; while FillingRows the list is
  // being built and nothing is remembered.
  void RememberRows();
  // Rows in caption order, as InsertSolventRow would place them one by one.
  void ReplaceSolventRows(const std::vector<TSolventRow>& rows);
  void SetSolventRow(int place, const TSolventRow& row);
  // Says once, in the status bar, that the settings store cannot be read or written.
  void SaySettingsProblem();
  // A note beside those already in the status bar (a remembered value that was not used).
  void AddNote(const QString& note);
  void bbAddClick();
  void sbCopyClick();
  // A refusal naming the field (the memo keeps what it had), shown in the status bar; the
  // field gets the focus.
  void RefuseField(const QString& problem);
  // No browser opened the link: a box tells where the guide (or page) is.
  void URLLabel1OpenFailed();

  bool Shown = false;
  bool RememberedRows = false;
  bool FillingRows = false;
  bool SettingsProblemSaid = false;
  bool AdviceTableDivided = false;
  // The lists before each Delete and Reset to defaults, the last one last; emptied by Add.
  struct TListUndo {
    QString What;  // "Delete DMF", "Reset to defaults"
    std::vector<TSolventRow> Rows;
  };
  std::vector<TListUndo> UndoRows;  // the results' division set, when the table first showed
  int NoteNumber = 0;               // counts the notes shown, so that a timer clears only its own
};
