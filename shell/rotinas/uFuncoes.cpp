// Database, e-mail and daily-log routines of the shared routine unit.
#include "shell/rotinas/uFuncoes.h"

#include "shell/Estados.h"
#include "shell/RelogioEmpresa.h"

#include "platform/db/Query.h"
#include "platform/net/SmtpClient.h"
#include "platform/ui/DialogService.h"
#include "shell/Tdmgeral.h"

#include <QDir>
#include <QFile>

namespace kiv::shell {

// Answers from the database through the queries kept in the data module, sends mail and appends to
// the daily log. Settings and municipality codes reopen shared queries and leave them positioned,
// so a caller using the same query loses its place. Failures travel differently: mail errors end
// in a dialog, the log throws FuncoesError, and database errors in the other routines reach the
// caller.
QDate data_servidor(Tdmgeral& dm) { return hoje_servidor(dm.UniConnection1); }

// Uses a query of its own, so no shared one is disturbed. A select without a table always gives
// one row, so none is checked for.
QTime hora_servidor(Tdmgeral& dm)
{
    platform::db::Query q(dm.UniConnection1, QStringLiteral("select current_time as hora_sys"));
    q.open();
    return q.fieldByName(QStringLiteral("hora_sys")).asTime();
}

// Reads the table again at each call, so a setting changed meanwhile is seen.
QString le_configuracao(Tdmgeral& dm, const QString& codigo)
{
    auto& q = dm.qryConfiguracao;
    q.close();
    q.setSql(QStringLiteral("select * from configuracao"));
    q.open();
    // Located rather than filtered: the code never becomes part of a filter expression.
    if (!q.locate(QStringLiteral("codigo"), codigo))
        return {};
    return q.fieldByName(QStringLiteral("valor")).asString();
}

// Looks for the typed name among the state's municipalities first and turns to `consulta` only
// when none or several match. Both ways end with the wanted row current in the municipality query,
// from which the code is read.
void busca_codigo_ibge(Tdmgeral& dm, const QString& uf, const QString& municipio, QString& resultado,
                       const ConsultaMunicipio& consulta)
{
    // Cleared first, so each early return below leaves the empty code.
    resultado.clear();
    auto& ufs = dm.qryUf_Ibge;
    auto& municipios = dm.qryMunicipio_Ibge;
    ufs.close();
    ufs.setSql(QStringLiteral("select * from uf_ibge order by uf"));
    ufs.open();
    municipios.close();
    // An earlier look-up's state filter would hide the other states' municipalities.
    municipios.setFiltered(false);
    municipios.setFilter(QString());
    municipios.setSql(QStringLiteral("select * from municipio_ibge order by municipio"));
    municipios.open();

    if (!ufs.locate(QStringLiteral("sigla"), uf))
        return;
    const int id_uf = ufs.fieldByName(QStringLiteral("id_uf_ibge")).asInteger();
    // The name as typed, case and accents aside ("SAO PAULO" is "São Paulo"); only one of the state's may match.
    const auto mesmoNome = [&] {
        const QString procurado = nomeComparavel(municipio);
        // Column positions are taken once, and valueAt() reads by row without moving the cursor.
        const int fNome = municipios.fieldByName(QStringLiteral("municipio")).index();
        const int fUf = municipios.fieldByName(QStringLiteral("id_uf_ibge")).index();
        int achado = -1;
        // An empty name skips the loop altogether and counts as not found.
        for (int linha = 0; !procurado.isEmpty() && linha < municipios.recordCount(); ++linha) {
            if (municipios.valueAt(linha, fUf).toInt() != id_uf
                || nomeComparavel(municipios.valueAt(linha, fNome).toString()) != procurado)
                continue;
            // A second match makes the name ambiguous; the choice goes to the look-up instead of
            // to the first row.
            if (achado >= 0)
                return false;
            achado = linha;
        }
        if (achado < 0)
            return false;
        // Rows count from 0 and record numbers from 1: a match in row 0 is record 1.
        municipios.setRecNo(achado + 1);
        return true;
    };
    if (!mesmoNome()) {
        // Built from the integer key, for example "id_uf_ibge = 43", and never from typed text.
        municipios.setFilter(QStringLiteral("id_uf_ibge = %1").arg(id_uf));
        municipios.setFiltered(true);
        // The empty function is tested first, since calling one throws std::bad_function_call.
        if (!consulta || !consulta(id_uf, municipio)) {
            municipios.close();
            municipios.setFiltered(false);
            municipios.setFilter(QString());
            return;
        }
        // The look-up had the query in its hands and may have closed it, or the state has no rows;
        // either way there is no current row to read.
        if (!municipios.isActive() || municipios.isEmpty())
            return;
    }
    // Read while the chosen row is still current, before the filter comes off.
    resultado = municipios.fieldByName(QStringLiteral("codigo")).asString();
    if (municipios.isFiltered()) {
        municipios.setFiltered(false);
        municipios.setFilter(QString());
    }
}

// Sends through a second client built from the settings of `ZUDaMail1`, which is const, so that
// the sender's name can be set.
void envia_email(Tdmgeral& dm, const platform::net::SmtpClient& ZUDaMail1, platform::ui::DialogService& dialogs,
                 const QString& destinatario, const QString& assunto, const QString& corpo, const QStringList& anexos)
{
    try {
        platform::net::SmtpClient mail(ZUDaMail1.settings());
        // Opened only when needed: an already open query is used with the row it holds.
        if (!dm.qryEmpresa.isActive())
            dm.qryEmpresa.open();
        mail.settings().fromName = dm.qryEmpresa.isEmpty()
                                       ? QString()
                                       : dm.qryEmpresa.fieldByName(QStringLiteral("fantasia")).asString();
        platform::net::SmtpMessage message;
        message.to = {destinatario.toLower()};
        message.subject = primeiras_maiusculas(assunto);
        message.body = corpo;
        message.attachments = anexos;
        mail.send(message);
    } catch (const std::exception& e) {
        // Also reached when the company query fails. Nothing is thrown on, so the dialog is the
        // caller's only sign.
        dialogs.showMessage(QString::fromStdString(e.what()));
    }
}

void grava_log_diario(const QString& configuracao_log, const QString& nome_log, const QString& texto,
                      const QDateTime& agora)
{
    // An exact comparison: "sim" or "SIM " writes nothing.
    if (configuracao_log != u"SIM")
        return;
    const QDir atual = QDir::current();
    if (!atual.exists(QStringLiteral("logs")) && !atual.mkdir(QStringLiteral("logs")))
        throw FuncoesError(QStringLiteral("Não foi possível criar a pasta %1").arg(atual.filePath(QStringLiteral("logs"))));
    // `agora` gives both the file's date and the line's time, so they cannot disagree around
    // midnight: 5 March 2026 with "nfe" gives logs/nfe_05032026.txt.
    const QString caminho = QStringLiteral("logs/") + nome_log + u'_' + agora.toString(QStringLiteral("ddMMyyyy"))
                            + QStringLiteral(".txt");
    QFile arquivo(caminho);
    if (!arquivo.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text))
        throw FuncoesError(QStringLiteral("%1: %2").arg(caminho, arquivo.errorString()));
    // Converted before writing, so the size compared below counts bytes, not characters.
    const QByteArray linha = (agora.toString(QStringLiteral("hh:mm:ss")) + QStringLiteral(" - ") + texto).toUtf8() + '\n';
    // The line reaches the file at the flush or the close: a full disk is told there.
    if (arquivo.write(linha) != linha.size() || !arquivo.flush())
        throw FuncoesError(QStringLiteral("%1: %2").arg(caminho, arquivo.errorString()));
    arquivo.close();
    // close() returns nothing; a failure while closing shows only in error().
    if (arquivo.error() != QFileDevice::NoError)
        throw FuncoesError(QStringLiteral("%1: %2").arg(caminho, arquivo.errorString()));
}

} // namespace kiv::shell
