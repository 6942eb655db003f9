// The results of this run's jobs under the pages: each whole, newest last,
// with the time it ended; a few lines high, scrolled back for older ones.
#pragma once

#include <QPlainTextEdit>
#include <QString>

namespace stampa {

class CResultLog : public QPlainTextEdit {
    Q_OBJECT
  public:
    explicit CResultLog(QWidget* parent = nullptr);

    // Adds a result (several lines where it has them); an empty one adds nothing.
    void Add(const QString& text);
    // The newest result, as given; empty before the first.
    QString Last() const { return last_; }

  private:
    QString last_;
};

}  // namespace stampa
