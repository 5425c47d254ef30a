// "Transmitir arquivos XML": the authorised NF-e or NFC-e XML files of a period, a report of them with the count of
// numbers missing from the sequence, and a ZIP archive of the files, by default mailed to the accountant.
#pragma once

#include "invoicing/telas/ui/JanelasFerramentasNF.h"
#include "platform/decimal/Decimal.h"

#include <QDate>
#include <QDialog>
#include <QList>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace kiv::invoicing::telas::ui {

// For each pair of consecutive numbers (in order) two or more apart, the numbers between them.
[[nodiscard]] int numerosFaltantes(QList<int> numeros);

// A new archive (an earlier file of the name is replaced) holding each file under its bare name, deflated.
// Returns the error text, empty when written.
[[nodiscard]] QString gravaZip(const QString& arquivo, const QStringList& arquivos);

class TfrmNF_Zipa : public QDialog {
    Q_OBJECT
public:
    explicit TfrmNF_Zipa(ServicosFerramentasNF s, QWidget* parent = nullptr);

    void btnGerarClick();
    void habilita(bool valor);

    // The last run's listed invoices (number, total) and archive, for the caller and the report.
    struct Nota {
        int nnf = 0;
        platform::Decimal total;
    };
    QList<Nota> notas;
    QString arquivoGerado;

    QLineEdit* edtDataIni = nullptr;
    QLineEdit* edtDataFim = nullptr;
    QRadioButton* rbNFe = nullptr;
    QRadioButton* rbNFCe = nullptr;
    QCheckBox* chkContador = nullptr;
    QLineEdit* edtEmail = nullptr;
    QPushButton* btnGerar = nullptr;
    QPushButton* btnCancelar = nullptr;
    QLabel* lblAguarde = nullptr;

protected:
    void showEvent(QShowEvent* e) override;

private:
    ServicosFerramentasNF m_s;
};

} // namespace kiv::invoicing::telas::ui
