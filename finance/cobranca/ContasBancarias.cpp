/*
 * Checks the data of a new bank account and inserts it as one row of `bancos`, answering with a
 * message and the refused column or with the new code. The checks on boleto type and agreement
 * work on text alone, so they can also be called apart from the creation. The creation runs them
 * first, then looks at the extra columns, then at the field widths, gathering what it accepts in
 * one map from which the insert is built. The first check that fails ends the call before anything
 * is written.
 */
#include "finance/cobranca/ContasBancarias.h"

#include "finance/boleto/TZUDaBanco.h"
#include "platform/crypto/SecretProtector.h"
#include "platform/db/Connection.h"
#include "shell/Gravacao.h"

#include <QSet>
#include <QStringList>

namespace kiv::finance::cobranca {

using platform::db::Connection;

// The trimmed text is compared exactly, so "cnab_400" in small letters or an empty type is
// refused. The bank's name matters only for "CNAB_240".
QString confereTipoBoleto(const QString& banco, const QString& tipoBoleto)
{
    const QString tipo = tipoBoleto.trimmed();
    if (tipo == QLatin1String("CNAB_240")) {
        if (!boleto::BancoTemRemessa240(boleto::TipoCobrancaDoNome(banco)))
            return QStringLiteral("O banco %1 não tem remessa CNAB 240: escolha CNAB_400 ou API").arg(banco.trimmed());
        return {};
    }
    if (tipo != QLatin1String("CNAB_400") && tipo != QLatin1String("API"))
        return QStringLiteral("Tipo Boleto inválido");
    return {};
}

std::optional<QString> recusaConvenio(const QString& banco, const QString& convenio)
{
    const QString c = convenio.trimmed();
    // The length is taken after trimming: "1234567" passes and "12345678" is refused with 8 in the
    // message. An empty agreement passes, and other banks have no limit here.
    if (boleto::TipoCobrancaDoNome(banco) == boleto::TZUDaTipoCobranca::cobBancoDoBrasil && c.size() >= 8)
        return QStringLiteral("O convênio \"%1\" do Banco do Brasil tem %2 dígitos; o banco usa convênios de 4 a 7 dígitos.")
            .arg(c)
            .arg(c.size());
    return std::nullopt;
}

NovaConta criaContaBancaria(Connection& conn, const ContaBancaria& c, const QVariantMap& demais)
{
    struct Texto {
        const char* coluna;
        const char* rotulo;
        QString valor;
        int limite;
    };
    // the register's captions and widths; names in capitals as its editors type them
    const Texto textos[] = {
        {"banco", "Banco", c.banco.trimmed().toUpper(), 40},
        {"cod_banco", "Cod. Bco.", c.codBanco.trimmed(), 4},
        {"agencia", "Agência", c.agencia.trimmed().toUpper(), 5},
        {"agencia_digito", "DV", c.agenciaDigito.trimmed().toUpper(), 2},
        {"conta", "Conta", c.conta.trimmed().toUpper(), 15},
        {"conta_digito", "DV", c.contaDigito.trimmed().toUpper(), 2},
        {"cedente", "Cedente", c.cedente.trimmed().toUpper(), 15},
        {"carteira", "Carteira", c.carteira.trimmed().toUpper(), 5},
        {"convenio", "Convênio", c.convenio.trimmed().toUpper(), 20},
        {"local", "Local", c.local.trimmed(), 75},
        {"tipo_boleto", "Tipo Boleto", c.tipoBoleto.trimmed(), 8},
    };
    // Index 0 relies on "banco" staying the first entry of the table above.
    if (textos[0].valor.isEmpty())
        return {QStringLiteral("O campo Banco é obrigatório"), 0, QStringLiteral("banco")};
    if (const QString recusa = confereTipoBoleto(c.banco, c.tipoBoleto); !recusa.isEmpty())
        return {recusa, 0, QStringLiteral("tipo_boleto")};
    if (const auto r = recusaConvenio(c.banco, c.convenio))
        return {*r, 0, QStringLiteral("convenio")};
    QVariantMap valores;
    if (!demais.isEmpty()) {
        // The catalogue is read only when extra columns were given. Their names become part of the
        // SQL text, where a bound parameter cannot stand for a column.
        const auto r = conn.exec(QStringLiteral("select column_name from information_schema.columns"
                                                " where table_schema = current_schema() and table_name = 'bancos'"),
                                 {}, platform::db::Repeat::IfSafe);
        QSet<QString> colunas;
        for (int i = 0; i < r.rows(); ++i)
            colunas.insert(r.text(i, 0));
        static const QSet<QString> segredos{QStringLiteral("api_clientsecret"), QStringLiteral("api_keyuser"),
                                            QStringLiteral("api_senhacertificado"), QStringLiteral("api_segredoaplicacao")};
        for (auto it = demais.begin(); it != demais.end(); ++it) {
            const QString coluna = it.key().toLower();
            // A null or empty secret is let through, since there is nothing to protect. One in
            // clear text gets the same answer as an unknown column.
            const bool emClaro = segredos.contains(coluna) && !it.value().isNull() && !it.value().toString().isEmpty()
                                 && !platform::crypto::SecretProtector::isProtected(it.value().toString());
            if (!colunas.contains(coluna) || emClaro)
                return {QStringLiteral("Campo desconhecido: %1").arg(it.key()), 0, coluna};
            // "codigo" is dropped without a message because the insert returns the code. A null
            // value is left out too, so that column takes its default.
            if (coluna != QLatin1String("codigo") && !it.value().isNull())
                valores.insert(coluna, it.value());
        }
    }
    // This runs after the extra columns, so a filled field here replaces a value given for the
    // same column in `demais`, while an empty one leaves that value in place. The limit itself is
    // allowed: an "agencia" of 5 characters passes, one of 6 is refused.
    for (const Texto& t : textos) {
        if (t.valor.size() > t.limite)
            return {QStringLiteral("O campo %1 aceita no máximo %2 caracteres.").arg(QString::fromUtf8(t.rotulo)).arg(t.limite), 0,
                    QString::fromLatin1(t.coluna)};
        if (!t.valor.isEmpty())
            valores.insert(QString::fromLatin1(t.coluna), t.valor);
    }
    QStringList colunas, nomes;
    platform::db::Params params;
    // One pass fills columns, placeholders and parameters, which keeps each value paired with its
    // column.
    for (auto it = valores.begin(); it != valores.end(); ++it) {
        colunas << it.key();
        nomes << u':' + it.key();
        params.add(it.key()).setValue(it.value());
    }
    // A failed insert comes back as a message with code 0 and no column, so the caller handles it
    // like any other refusal.
    try {
        // the column names are this file's own or checked against the table above
        const int codigo = shell::gravaEmTransacao(conn, [&] {
            return conn
                .selectValue(QStringLiteral("insert into bancos (%1) values (%2) returning codigo")
                                 .arg(colunas.join(u','), nomes.join(u',')),
                             params)
                .toInt();
        });
        return {QString(), codigo, {}};
    } catch (const std::exception& e) {
        return {shell::mensagemErro(e), 0, {}};
    }
}

} // namespace kiv::finance::cobranca
