#include "app/clipboard.h"

#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <QRegularExpression>

namespace {

// A word that is a formula: element symbols, brackets, counts and middle dots only, with at
// least one symbol. "C8H9NO·0.5H2O" and "K4[Fe(CN)6]" are; "66.65", "Calcd" and "m/z" are not.
bool IsFormula(const QString& word) {
  static const QRegularExpression formula(
      QStringLiteral("^(?:[A-Z][a-z]?|[()\\[\\]]|\u00B7[0-9.]*|[0-9]+(?:\\.[0-9]+)?)+$"));
  static const QRegularExpression symbol(QStringLiteral("[A-Z]"));
  return formula.match(word).hasMatch() && word.contains(symbol);
}

QString FormulaHtml(const QString& word) {
  // A count follows a symbol or a closing bracket; an amount follows a middle dot.
  static const QRegularExpression count(QStringLiteral("([A-Za-z)\\]])([0-9]+(?:\\.[0-9]+)?)"));
  return QString(word).replace(count, QStringLiteral("\\1<sub>\\2</sub>"));
}

}  // namespace

QString ChemicalHtml(const QString& text) {
  QString html;
  // Words between blanks and the punctuation that ends a clause; each formula marked up.
  static const QRegularExpression pieces(QStringLiteral("[^\\s,;:]+|[\\s,;:]+"));
  for (const QRegularExpressionMatch& piece : pieces.globalMatch(text)) {
    QString word = piece.captured();
    // A sentence's full stop is not part of the formula before it.
    QString tail;
    while (word.endsWith('.') && word.size() > 1) {
      word.chop(1);
      tail += '.';
    }
    html += IsFormula(word) ? FormulaHtml(word) : word.toHtmlEscaped();
    html += tail;
  }
  // The charge of an ion, after its closing bracket: "+", "2+", "−", "+•".
  static const QRegularExpression charge(QStringLiteral("\\]([0-9]*[+\\-\u2212]\u2022?)"));
  html.replace(charge, QStringLiteral("]<sup>\\1</sup>"));
  return html;
}

void CopyChemicalText(const QString& text) { CopyChemicalText(text, QString()); }

void CopyChemicalText(const QString& text, const QString& comment) {
  auto* data = new QMimeData;
  data->setText(text);
  // The charset said, so that the middle dot and the minus sign paste as what they are.
  QString html = QStringLiteral("<meta charset=\"utf-8\">");
  // "--" would end the comment early.
  if (!comment.isEmpty()) html += "<!--\n" + QString(comment).replace("--", "- -") + "\n-->";
  data->setHtml(html + ChemicalHtml(text));
  QApplication::clipboard()->setMimeData(data);
}
