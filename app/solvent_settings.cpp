/*
 * Moves the solvent list, advice texts and journal style in and out of a QSettings object that the
 * caller owns; the store is the only state the functions share. The solvent rows form a QSettings
 * array with a separate flag beside it, and the reader asks the flag first, so a list the user
 * emptied comes back empty, not as nullopt.
 */
#include "app/solvent_settings.h"

#include <algorithm>

namespace {

const char* const kSolvents = "solvents";
const char* const kRemembered = "solventsRemembered";
const char* const kName = "name";
const char* const kComposition = "composition";
const char* const kChecked = "checked";

QString AdviceKey(const QString& key) {
  return "advice/" + key;
}

}  // namespace

std::unique_ptr<QSettings> OpenSettings() {
  return std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope, "zelmora",
                                     "zelmora");
}

std::optional<std::vector<TSolventRow>> RememberedSolventRows(QSettings& settings,
                                                              qint64* ignored) {
  if (ignored != nullptr) *ignored = 0;
  if (!settings.value(kRemembered, false).toBool()) return std::nullopt;
  std::vector<TSolventRow> rows;
  // The stored size as written, which may be beyond what an int holds.
  const qint64 stored = settings.value(QString(kSolvents) + "/size").toLongLong();
  // Clamped while still 64 bits wide, so the cast cannot overflow: a stored 5000000000 gives count
  // 1000 and ignored 4999999000, a negative size gives 0 for both.
  const int count = static_cast<int>(std::clamp<qint64>(stored, 0, kMaxSolventRows));
  if (ignored != nullptr) *ignored = std::max<qint64>(stored - count, 0);
  settings.beginReadArray(kSolvents);
  for (int i = 0; i < count; ++i) {
    settings.setArrayIndex(i);
    const QString name = settings.value(kName).toString();
    // A nameless row still uses up one of the count positions and is not added to ignored.
    if (name.isEmpty()) continue;
    rows.push_back({name.toStdString(), settings.value(kComposition).toString().toStdString(),
                    settings.value(kChecked, true).toBool()});
  }
  settings.endArray();
  return rows;
}

void RememberSolventRows(QSettings& settings, const std::vector<TSolventRow>& rows) {
  // Without this, a shorter list would leave the old rows' keys behind its end.
  settings.remove(kSolvents);
  settings.beginWriteArray(kSolvents, static_cast<int>(rows.size()));
  for (std::size_t i = 0; i < rows.size(); ++i) {
    settings.setArrayIndex(static_cast<int>(i));
    settings.setValue(kName, QString::fromStdString(rows[i].Name));
    settings.setValue(kComposition, QString::fromStdString(rows[i].Composition));
    settings.setValue(kChecked, rows[i].Checked);
  }
  settings.endArray();
  // Set after endArray, as inside the array the key would land under the last row.
  settings.setValue(kRemembered, true);
  settings.sync();
}

QString SettingsProblem(const QSettings& settings) {
  if (settings.status() != QSettings::AccessError) return QString();
  return "The settings file " + settings.fileName() +
         " cannot be read or written: this run starts from the defaults and nothing is "
         "remembered";
}

std::optional<QString> RememberedAdviceText(QSettings& settings, const QString& key) {
  const QVariant stored = settings.value(AdviceKey(key));
  // A stored empty text is valid and comes back as "", not as nullopt.
  if (!stored.isValid()) return std::nullopt;
  return stored.toString();
}

void RememberAdviceText(QSettings& settings, const QString& key, const QString& text) {
  settings.setValue(AdviceKey(key), text);
  settings.sync();
}

TJournal RememberedJournal(QSettings& settings) {
  return ReadJournalName(settings.value("Report/Style").toString().toStdString())
      .value_or(TJournal::Acs);
}

void RememberJournal(QSettings& settings, TJournal journal) {
  // Stored by name, not by enum value, so reordering TJournal keeps the remembered choice.
  settings.setValue("Report/Style", QString::fromLatin1(JournalStyle(journal).Name));
}
