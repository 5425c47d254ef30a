// Starting a new incoming invoice: the picker's search of a folder of NF-e files, the download of
// a supplier's NF-e by its access key after the recipient's acknowledgement, and the columns a
// new invoice record gets.
#pragma once

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QTime>
#include <QVariant>
#include <functional>
#include <utility>

namespace kiv::fiscal::nfe {
class TZUDaNFe;
}
namespace kiv::platform::db {
class Connection;
}

namespace kiv::purchasing::custos {

// One row of the picker's grid.
struct LinhaLocalizaNfe {
    QString data;        // issue date, short regional format
    QString fornecedor;  // the issuer's trade name
    QString numero;      // nNF
    QString xml;         // the file name, without its folder
};

// "Pesquisar": the "*.xml" files of the folder that hold an NF-e, in the order the file system
// gives them; with a filter, only files whose name contains it.
[[nodiscard]] QList<LinhaLocalizaNfe> pesquisaXmls(fiscal::nfe::TZUDaNFe& nfe, const QString& pasta,
                                                   const QString& filtro);

// What the "XML Sefaz" way needs and tells.
struct PedidoSefaz {
    QString chave;
    QString cnpjEmpresa;
    QString pastaDownload;
    QDateTime agora;   // the workstation's date and time, for the event
};

struct ResultadoSefaz {
    bool ok = false;
    QString arquivo;   // the downloaded file, when ok
    // Messages in the order shown: a plain box unless `alerta`.
    struct Mensagem {
        QString texto;
        bool alerta = false;
    };
    QList<Mensagem> mensagens;
};

// Steps 1 to 6 of "XML Sefaz": the acknowledgement event (210210) to the national environment,
// the download by key through the distribution service into the download folder, and the check
// that the invoice has not entered yet. `jaEntrou` tells whether an invoice with that key exists.
[[nodiscard]] ResultadoSefaz baixaXmlSefaz(fiscal::nfe::TZUDaNFe& nfe, const PedidoSefaz& pedido,
                                           const std::function<bool(const QString& chave)>& jaEntrou);

// True when an incoming invoice with this access key exists, whether it was stored bare or with
// its "NFe" prefix.
[[nodiscard]] bool nfEntradaComChave(platform::db::Connection& conn, const QString& chave);

// The columns a new invoice record gets: "Manual", and after a successful XML import.
using ValoresNf = QList<std::pair<QString, QVariant>>;
[[nodiscard]] ValoresNf valoresManual(const QDate& hoje);
[[nodiscard]] ValoresNf valoresImportado(const QTime& horaServidor, const QString& xml);

inline const QString kDigiteChave = QStringLiteral("Digite a chave da nota");
inline const QString kChaveInvalida = QStringLiteral("A chave da nota deve ter 44 dígitos");
inline const QString kEscolhaXml = QStringLiteral("Escolha um XML");
inline const QString kJaDeuEntrada = QStringLiteral("Esta nota já deu entrada");
inline const QString kNaoBaixou = QStringLiteral("Não foi possível baixar o xml");

// Columns of the new incoming invoice written from the new-invoice dialog (names from the dialog's own
// list; values bound).
void gravaValoresNfEntrada(platform::db::Connection& conn, int idNfEntrada, const QList<std::pair<QString, QVariant>>& valores);

} // namespace kiv::purchasing::custos
