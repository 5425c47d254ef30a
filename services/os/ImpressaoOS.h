// The service order's prints: the order itself (customer or internal copy, from a template file read at
// each print), the two checklist forms and the purchase analysis of its parts (layouts inside the
// program), and the name a photograph takes in the photo folder.
#pragma once

#include "platform/decimal/Decimal.h"
#include "platform/report/MemoryDataSource.h"
#include "platform/report/Report.h"

#include <QDate>
#include <QDateTime>
#include <QImage>
#include <QString>
#include <QStringList>

namespace kiv::platform::db {
class Connection;
}

namespace kiv::services::os {

using platform::Decimal;

// The choices of the print window, as its lists hold them.
struct OpcoesImpressao {
    QString tipo = QStringLiteral("NORMAL");         // "NORMAL", "INTERNA"
    QString eventos = QStringLiteral("SIM");
    QString materiais = QStringLiteral("SIM");
    QString desconto = QStringLiteral("NÃO");
    QString checklist = QStringLiteral("NÃO");       // "NÃO", "ENTRADA", "SERVIÇO", "AMBOS"
    QString obs = QStringLiteral("NÃO");
    QString laudo = QStringLiteral("NÃO");
};

// "CIDADE, 5 de MARCO de 2025": the day without a leading zero, the month in capitals without accents.
[[nodiscard]] QString lugarEData(const QString& cidade, const QDate& dia);

// The order's heading: "Nº OS: 512 (ABERTA - EM SERVICO)".
[[nodiscard]] QString cabecalhoOS(int idOs, const QString& situacao, const QString& status);

class ImpressaoOS {
public:
    ImpressaoOS(platform::db::Connection& conn, int idOs, const OpcoesImpressao& opcoes);

    // The template of the type (a customised copy under relatorios/personalizados first) with its data
    // sets, texts and switches. Throws ReportError when the template or an object it must hold is missing.
    [[nodiscard]] platform::report::Report monta(const QString& pastaBase, const QImage& logo, const QDate& hoje) const;

    OpcoesImpressao opcoes;
    platform::report::MemoryDataSource os;
    platform::report::MemoryDataSource servicos;
    platform::report::MemoryDataSource eventos;
    platform::report::MemoryDataSource pedidos;
    platform::report::MemoryDataSource materiais;
    platform::report::MemoryDataSource checklist;
    platform::report::MemoryDataSource checklistEntrada;
    Decimal totalServicos;   // the approved lines, each once

private:
    QHash<QString, QString> m_os;
    QHash<QString, QString> m_empresa;
};

// The checklist forms: the order with its customer, and every active item with an empty box.
enum class Checklist { Servicos, Entrada };
class ImpressaoChecklist {
public:
    ImpressaoChecklist(platform::db::Connection& conn, int idOs, Checklist tipo);
    [[nodiscard]] platform::report::Report monta(const QImage& logo) const;
    // "Tel: … - Email: …" as the company has them.
    [[nodiscard]] static QString contato(const QString& telefone, const QString& email);

    Checklist tipo;
    platform::report::MemoryDataSource os;
    platform::report::MemoryDataSource itens;

private:
    QHash<QString, QString> m_os;
    QHash<QString, QString> m_empresa;
};

// The purchase analysis of an order in quotation: per product and brand of the parts order, the stock,
// the cost, what to buy and from whom the product came last.
class AnaliseCompras {
public:
    AnaliseCompras(platform::db::Connection& conn, int idOs);
    [[nodiscard]] platform::report::Report monta() const;
    platform::report::MemoryDataSource linhas;

private:
    int m_idOs;
    QString m_empresa;
    QString m_cliente;
    QString m_placa;
    QDate m_dataOs;
};

// The refusal of the analysis for the state of the screen and the order's status, or empty.
[[nodiscard]] QString recusaAnaliseCompras(bool editando, int idOsStatus);

// The name a photograph takes: "ddMMyyhhmm" of `agora`, the order's number, the file's own name.
[[nodiscard]] QString nomeFoto(const QDateTime& agora, int idOs, const QString& arquivo);

} // namespace kiv::services::os
