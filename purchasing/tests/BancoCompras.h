// A throwaway database with the shipped structure, a company, movement types and two stock rows,
// and supplier NF-e files signed with the test certificate.
#pragma once

#include "purchasing/GravaNfEntrada.h"
#include "purchasing/ImportaXmlNfEntrada.h"

#include "fiscal/nfe/testing/FakeSefaz.h"
#include "fiscal/nfe/webservices/TZUDaNFe.h"
#include "platform/db/Connection.h"

#include <QHash>
#include <QStringList>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>

QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
QT_END_NAMESPACE

namespace kiv::purchasing::testing {

class BancoCompras : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    [[nodiscard]] std::unique_ptr<platform::db::Connection> conecta() const;
    void sql(const QString& script);
    [[nodiscard]] QString valor(const QString& consulta);
    // Every row of a select, columns joined by "|", rows by "\n".
    [[nodiscard]] QString linhas(const QString& consulta);

    // The supplier's invoice 1234 (two items, one instalment) as signed XML in a file; `ajusta`
    // changes the document before it is signed.
    QString arquivoNfe(const QString& nome, const std::function<void(fiscal::nfe::TNFe&)>& ajusta = {});

    ResultadoImportacao importa(const QString& arquivo, const QString& difal = QStringLiteral("Nenhum"));
    // The invoice's header (with its version, as the window's list reads it) and grid rows as the
    // window holds them after loading it.
    Registro cabecalho(int id);
    QList<ItemGrade> grade(int id);

    EmpresaEntrada empresa() { return EmpresaEntrada::le(*m_conn); }

    // Answers: questions OK unless listed in `recusar`; alerts and logs kept.
    DialogosImportacao dialogosImportacao();
    DialogosGravacao dialogosGravacao();
    QStringList recusar;
    // The answer to an unlinked item's question ("1" skip it, "2" skip it and leave the stock entry out).
    QString respostaVinculo = QStringLiteral("1");
    QStringList perguntas;
    // Questions asked while the save's connection had a transaction open (none may be).
    QStringList perguntasDentroDaTransacao;
    QStringList alertas;
    QList<LogNf> logs;
    std::function<std::optional<ValoresPagar>()> dialogoPagar = [] { return std::nullopt; };
    // What another workstation does while a question stands open, by its text.
    QHash<QString, std::function<void()>> aoPerguntar;

    QString m_banco;
    std::unique_ptr<platform::db::Connection> m_conn;
    QTemporaryDir m_pasta;
    fiscal::nfe::testing::FakeSefaz m_sefaz;
    fiscal::nfe::TZUDaNFe m_nfe;
};

} // namespace kiv::purchasing::testing
