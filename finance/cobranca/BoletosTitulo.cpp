/*
 * Gives a receivable its boleto, changes boleto statuses by hand, and asks the bank for settled
 * boletos and posts their payments. One rule runs through the first two: a number the bank may
 * still hold is neither replaced nor dropped until the bank has answered. The title row, the bank
 * journal and the remittance records are therefore consulted before a write, and competing
 * stations are handled by a row lock or by conditional updates. The query only matches the bank's
 * list to titles; posting is a separate step that takes its result and checks again that each
 * title is unpaid.
 */
#include "finance/cobranca/BoletosTitulo.h"

#include "finance/boleto/EZUDaBoleto.h"
#include "finance/cobranca/NumeracaoBoletos.h"
#include "finance/cobranca/RemessaBoletos.h"
#include "finance/cobranca/SqlCobranca_p.h"
#include "finance/receber/BoletoBanco.h"
#include "finance/receber/TDMFinanceiro.h"
#include "platform/db/Transaction.h"

namespace kiv::finance::cobranca {

using namespace detalhe;
using platform::Decimal;
using platform::db::Connection;

// Adds the number of the title's invoice to the observation. A title without an invoice, or whose
// invoice has no row in nf_saida_envios, keeps the text unchanged.
QString textoObsBoleto(Connection& conexao, int idContasReceber, const QString& observacao)
{
    QString texto = observacao;
    // An invoice may have several sendings; the descending order puts the newest first, and that
    // row gives the number.
    const auto nota = linha(conexao,
                            QStringLiteral("select e.nnf from contas_receber as cr join nf_saida_envios as e"
                                           " on e.id_nf_saida=cr.id_nf_saida where cr.id_contas_receber= :id"
                                           " order by e.id_nf_saida_envio desc"),
                            parametros({{"id", idContasReceber}}));
    if (nota)
        texto += QStringLiteral(" Referente a nota fiscal ") + nota->value(QStringLiteral("nnf"));
    return texto;
}

namespace {

// What the user repeats to have the bank asked about a step left open.
QString comoConsultar(receber::PassoBanco passo)
{
    // There is no default branch, so a compiler can point out a step added later without its text.
    // The empty string below covers only a value outside the enumeration.
    switch (passo) {
    case receber::PassoBanco::Registro: return QStringLiteral("Gere o boleto de novo para consultar o banco.");
    case receber::PassoBanco::Vencimento:
    case receber::PassoBanco::Valor: return QStringLiteral("Altere o título de novo para consultar o banco.");
    case receber::PassoBanco::Baixa: return QStringLiteral("Escolha VAZIO de novo para repetir a baixa e consultar o banco.");
    case receber::PassoBanco::Cancelamento: return QStringLiteral("Exclua o título de novo para consultar o banco.");
    }
    return {};
}

} // namespace

// Works in two phases. Inside a transaction it locks the title, chooses number and status, stores
// them and makes a first pass over the boleto; after the commit it generates the boleto for real.
// The number is thus on record before the second phase, and a repeated call after a failure finds
// it again.
void geraBoletoTitulo(Connection& conexao, receber::TDMFinanceiro& fin, int idContasReceber, int idBanco,
                      const Decimal& taxa, const QString& observacao)
{
    // The commit below has to be final. Inside an outer transaction a later rollback could erase
    // the number of a boleto already registered at the bank.
    if (conexao.inTransaction())
        throw boleto::EZUDaBoleto(QStringLiteral("O boleto não pode ser registrado dentro de outra transação"));
    // An account the program does not serve is refused before the title is touched.
    fin.configura_boleto(idBanco);
    // The cut comes after the invoice text is added, so the two together stay within 250
    // characters.
    const QString obs = textoObsBoleto(conexao, idContasReceber, observacao).left(250);
    {
        platform::db::Transaction tx(conexao);
        // The row lock holds until the commit or rollback. A second station generating the same
        // title waits here and then reads the number already stored, instead of taking another.
        const auto t = linha(conexao,
                             QStringLiteral("select id_banco, numero_no_banco, boleto, titulo from contas_receber"
                                            " where id_contas_receber= :id for update"),
                             parametros({{"id", idContasReceber}}));
        if (!t)
            throw boleto::EZUDaBoleto(QStringLiteral("Título não encontrado"));
        const QString status = t->value(QStringLiteral("boleto"));
        const QString numeroAtual = t->value(QStringLiteral("numero_no_banco")).trimmed();
        // Numbers belong to an account, so the one on the title is worth something only if the
        // account chosen now is the same.
        const bool mesmaConta = t->value(QStringLiteral("id_banco")).toInt() == idBanco;
        // A step still open at the bank keeps its account and numbers: the bank is asked about them.
        if (status == receber::kBoletoEmProcessamento && !mesmaConta)
            throw boleto::EZUDaBoleto(QStringLiteral("O boleto deste título está EM PROCESSAMENTO em outra conta; gere-o nela"
                                                     " para consultar o banco."));
        // At a remittance account the title's boleto may be at the bank until a return writes it off or rejects it:
        // printed again as it is, never replaced by a new number.
        if (const auto naRemessa = boletoNaRemessa(conexao, idContasReceber)) {
            const QString nome = nomeBoletoNaRemessa(*naRemessa, t->value(QStringLiteral("titulo")));
            // Refused even on the same account: a write-off is on its way, and a boleto printed
            // now would soon stop being valid.
            if (naRemessa->situacao == kBoletoBaixar || naRemessa->situacao == kBoletoBaixaEnviada)
                throw boleto::EZUDaBoleto(nome + QStringLiteral(" ainda vale no banco: gere outro quando o retorno do banco"
                                                                " confirmar a baixa."));
            // On the same account the code goes on, and the status test further down keeps the
            // number of a boleto marked REMESSA or ACEITO.
            if (!mesmaConta)
                throw boleto::EZUDaBoleto(nome + QStringLiteral(" pode ser pago no banco: peça a baixa dele em \"Alterar Status\""
                                                                " e gere outro quando o retorno do banco a confirmar."));
        }
        // A number the bank may still hold is never replaced: a second one would be a second boleto.
        const auto noBanco = receber::registroNoBanco(conexao, idContasReceber);
        // The journal is asked as well as the title, because the title may have lost its number or
        // changed account while the bank still holds the boleto.
        if (noBanco && noBanco->idBanco != idBanco)
            throw boleto::EZUDaBoleto(QStringLiteral("O boleto nº %1 deste título pode estar registrado em outra conta; gere-o"
                                                     " nela para consultar o banco, ou baixe-o antes de gerar outro.")
                                          .arg(noBanco->nossoNumero));
        QString numero, novoStatus;
        if (noBanco) {
            // The journal's number wins over the one on the title, which may be blank or different
            // by now.
            numero = noBanco->nossoNumero;
            // True when title and journal agree on account and number and the title's status is
            // one the bank step left; the status is then kept. If the title was emptied by hand
            // but the journal says ACEITO, it gets its old number and ACEITO back. With another
            // situation in the journal it becomes GERADO.
            const bool oMesmo = mesmaConta && numeroAtual == numero
                                && (status == QLatin1String("ACEITO") || status == receber::kBoletoEmProcessamento);
            // Registered before, as the journal knows it: printed again; otherwise sent again and settled by the bank.
            novoStatus = oMesmo ? status : noBanco->situacao == QLatin1String("ACEITO") ? QStringLiteral("ACEITO")
                                                                                        : QStringLiteral("GERADO");
        } else {
            // The number is used again only for these four statuses on the same account. A title
            // marked BAIXADO, for instance, or one with no number, takes the next number of the
            // account.
            const bool mesmoBanco = mesmaConta && !numeroAtual.isEmpty()
                                    && (status == QLatin1String("GERADO") || status == QLatin1String("ACEITO")
                                        || status == QLatin1String("REMESSA") || status == receber::kBoletoEmProcessamento);
            numero = mesmoBanco ? numeroAtual : QString::number(proximoNossoNumero(conexao, idBanco));
            // REMESSA, ACEITO and the open step survive a reprint. A title with a new number
            // starts at GERADO, as does one that was GERADO already.
            novoStatus = mesmoBanco && status != QLatin1String("GERADO") ? status : QStringLiteral("GERADO");
        }
        // With a step open at the bank nothing on the title is rewritten, so fee and observation
        // also stay as they were when it was sent.
        if (status != receber::kBoletoEmProcessamento)
            conexao.execSql(QStringLiteral("update contas_receber set numero_no_banco= :nb, id_banco= :banco,"
                                           " despesa_bancaria= :taxa, obs_boleto= :obs, boleto= :boleto"
                                           " where id_contas_receber= :id"),
                            parametros({{"nb", numero},
                                        {"banco", idBanco},
                                        {"taxa", taxa.toString()},
                                        {"obs", obs},
                                        {"boleto", novoStatus},
                                        {"id", idContasReceber}}));
        // Made from what was just written: what the account lacks (a "Convênio") takes the number back.
        fin.gera_boleto(idContasReceber, true);
        // An exception before this point leaves the title as it was. From here on the number
        // stays: if the next call fails, the title is GERADO on this account and a new attempt
        // uses the same number.
        tx.commit();
    }
    // Outside the transaction, so the row is not locked while this runs.
    fin.gera_boleto(idContasReceber, false);
}

// Changes the status of each title and returns warnings for those whose write-off was only queued.
// A title the bank holds is not simply relabelled: it is written off first, queued for the next
// remittance, or refused. Without financeiro no bank step can run, so the changes that need one
// throw. No transaction is opened here: when one title throws, those handled before it are not
// undone by this method.
QStringList alteraStatusBoletos(Connection& conexao, const QList<int>& titulos, const QString& status,
                                const std::function<void(const QString&, const QString&, const QString&)>& registraLog,
                                receber::TDMFinanceiro* financeiro)
{
    QStringList avisos;
    for (int id : titulos) {
        // Kept per title, since a boleto in a remittance turns it off below and the next title
        // must start from the requested status.
        bool vazio = status == QLatin1String("VAZIO");
        const auto t = linha(conexao, QStringLiteral("select titulo, boleto from contas_receber where id_contas_receber= :id"),
                             parametros({{"id", id}}));
        // A title that no longer exists is passed over without a warning.
        if (!t)
            continue;
        const QString titulo = t->value(QStringLiteral("titulo"));
        QString de = t->value(QStringLiteral("boleto"));
        // What will be written and logged. It starts as the requested status and may become a
        // queued write-off or BAIXADO.
        QString para = status;
        bool baixado = false;
        // Checked first, because while a step is open the status on the title does not say what
        // the bank holds.
        if (const auto aberto = receber::passoAberto(conexao, id)) {
            // Only a write-off left open is repeated from here; every other step is asked about where it was made.
            if (!financeiro || !vazio
                || (*aberto != receber::PassoBanco::Baixa && *aberto != receber::PassoBanco::Cancelamento))
                throw boleto::EZUDaBoleto(QStringLiteral("O boleto do título %1 está EM PROCESSAMENTO: o banco ainda não confirmou"
                                                         " o último envio, e a situação não muda à mão antes de o banco ser"
                                                         " consultado. %2")
                                              .arg(titulo.trimmed(), comoConsultar(*aberto)));
            // Repeats the very step that was left open, so a cancellation is not finished as an
            // ordinary write-off.
            receber::executaPassoBanco(conexao, *financeiro, id, *aberto);
            baixado = true;
        } else if (de == QLatin1String("ACEITO") && status != de && receber::boletoRegistradoNoBanco(conexao, id)) {
            // The customer can pay it until the bank writes it off.
            if (!financeiro)
                throw boleto::EZUDaBoleto(QStringLiteral("O boleto do título %1 está registrado no banco: a situação muda"
                                                         " somente pela baixa no banco.")
                                              .arg(titulo.trimmed()));
            // Nothing is written here before this call returns; if it throws, this method has not
            // touched the title's status.
            receber::executaPassoBanco(conexao, *financeiro, id, receber::PassoBanco::Baixa);
            baixado = true;
        } else if (const auto naRemessa = boletoNaRemessa(conexao, id); naRemessa && status != de) {
            const QString nome = nomeBoletoNaRemessa(*naRemessa, titulo);
            // These two statuses still say that the bank holds the boleto, so moving between them
            // needs no write-off.
            const bool aindaNoBanco = status == QLatin1String("REMESSA") || status == QLatin1String("ACEITO");
            // A write-off already sent can no longer be changed by hand. One merely queued can be
            // withdrawn by going back to REMESSA or ACEITO, but it cannot be turned into anything
            // else.
            if (de == kBoletoBaixaEnviada || (de == kBoletoBaixar && !aindaNoBanco))
                throw boleto::EZUDaBoleto(nome + QStringLiteral(": a situação muda pelo retorno do banco."));
            // Sent or confirmed at a remittance account: the bank holds it until the write-off of the next file.
            if (!aindaNoBanco) {
                // Whatever was asked for, VAZIO included, becomes a queued write-off. A title in
                // REMESSA for which the user chose VAZIO therefore ends up with this status and
                // keeps its number.
                para = kBoletoBaixar;
                avisos << nome + QStringLiteral(" pode ser pago no banco: a baixa vai na próxima remessa, e o boleto muda para"
                                                " BAIXADO quando o retorno do banco a confirmar.");
            }
            // Its number stays: the bank knows the boleto by it.
            vazio = false;
        }
        // Written off, the title holds the bank's answer; "VAZIO" then takes it off the bank's numbers as before.
        if (baixado && !vazio)
            para = QStringLiteral("BAIXADO");
        // The bank step has just changed the title, so the log should tell of the move from
        // BAIXADO to VAZIO and not from the status read at the start.
        if (baixado && vazio)
            de = QStringLiteral("BAIXADO");
        // Only from the status read: a change another station made meanwhile (its write-off queued or sent) stands.
        // After the bank's write-off the title holds its answer, taken off the numbers whatever it says.
        platform::db::Params p = vazio ? parametros({{"id", id}}) : parametros({{"boleto", para}, {"id", id}});
        // Bound under the same condition that adds ":de" to the statement below; the two tests
        // must stay alike, or parameters and SQL no longer match.
        if (!baixado)
            p.add(QStringLiteral("de")).setValue(de);
        // The update runs inside this expression, and no returned row means that it changed
        // nothing. After a bank write-off to a status other than VAZIO the first part is false, so
        // no update is sent and nothing counts as changed elsewhere. With VAZIO the number and fee
        // are cleared as well.
        const bool mudou
            = (vazio || !baixado)
              && !linha(conexao,
                        (vazio ? QStringLiteral("update contas_receber set boleto= null, despesa_bancaria= 0, numero_no_banco= null"
                                                " where id_contas_receber= :id")
                               : QStringLiteral("update contas_receber set boleto= :boleto where id_contas_receber= :id"))
                            + (baixado ? QString() : QStringLiteral(" and coalesce(boleto, '') = :de"))
                            + QStringLiteral(" returning id_contas_receber"),
                        p);
        if (mudou) {
            // Read again only to tell the user what the other station wrote. A title deleted
            // meanwhile gives an empty status, shown as VAZIO.
            const auto agora = linha(conexao, QStringLiteral("select boleto from contas_receber where id_contas_receber= :id"),
                                     parametros({{"id", id}}));
            // Hides the parameter of the same name: inside this block status is what the database
            // holds now, not what was requested.
            const QString status = agora ? agora->value(QStringLiteral("boleto")) : QString();
            throw boleto::EZUDaBoleto(QStringLiteral("O boleto do título %1 mudou de %2 para %3 em outra estação enquanto era"
                                                     " alterado; confira-o e altere de novo se ainda for preciso.")
                                          .arg(titulo.trimmed(), de.isEmpty() ? QStringLiteral("VAZIO") : de,
                                               status.isEmpty() ? QStringLiteral("VAZIO") : status));
        }
        // The callback is optional. It is reached only after the change went through, so a refused
        // change leaves no entry.
        if (registraLog)
            registraLog(QStringLiteral("BOLETOS"),
                        QStringLiteral("BOLETO ") + titulo + QStringLiteral(" ALTERADO DE ") + de + QStringLiteral(" PARA ") + para,
                        QStringLiteral("Mudança de status de boleto"));
    }
    return avisos;
}

// Asks the bank for the boletos settled on one day, matches each to a title of this account and
// returns them with a status: OK, Pago or Não localizado. It changes no title. When relatorio is
// given, the fields returned are also appended to it as text.
QList<BoletoConsultado> consultaBoletosBaixados(Connection& conexao, receber::TDMFinanceiro& fin, int idBanco,
                                                const QDate& data, QStringList* relatorio)
{
    fin.configura_boleto(idBanco);
    boleto::TZUDaBoleto& comp = fin.ZUDaBoleto1;
    auto& ws = comp.Configuracoes().WebService;
    // The filter belongs to the shared component, so values from an earlier query are removed
    // before the new ones are set.
    ws.Filtro.Clear();
    ws.Filtro.indicadorSituacao = boleto::TZUDaIndicadorSituacaoBoleto::isbBaixado;
    ws.Filtro.dataMovimento.DataInicio = data;
    // Zero asks for the start of the list; the Sicredi V2 request then carries no page parameter.
    ws.Filtro.indiceContinuidade = 0;
    // The same component also registers boletos. Every way out of the call below puts tpInclui
    // back, or the next registration would go out as a query.
    ws.Operacao = boleto::TOperacao::tpConsulta;
    // The account's own environment, as its registrations use.
    const QString ambiente = fin.bancoAtual().value(QStringLiteral("ambiente"));
    // Only the exact text PRODUCAO selects production; an empty or unknown value falls to
    // homologação.
    ws.Ambiente = ambiente == QLatin1String("PRODUCAO")  ? boleto::TTipoAmbienteWS::tawsProducao
                  : ambiente == QLatin1String("SANDBOX") ? boleto::TTipoAmbienteWS::tawsSandBox
                                                         : boleto::TTipoAmbienteWS::tawsHomologacao;
    // This query is driven by the filter alone, so titles left from a registration are taken out
    // first.
    comp.ListadeBoletos().Clear();
    try {
        fin.enviaBanco(comp);
    } catch (...) {
        // Reset before the exception goes on to the caller, who may use the component again after
        // showing the error.
        ws.Operacao = boleto::TOperacao::tpInclui;
        throw;
    }
    ws.Operacao = boleto::TOperacao::tpInclui;

    QList<BoletoConsultado> r;
    // The replies to a list query arrive here, one entry per boleto, and not in the titles' own
    // RetornoWeb.
    boleto::TListaZUDaBoletoRetornoWS& lista = comp.ListaConsultaRetornoWeb();
    for (int i = 0; i < lista.Count(); ++i) {
        const boleto::TZUDaBoletoRetornoWS& ret = lista.Objects(i);
        const boleto::TZUDaBoletoTituloRet& t = ret.DadosRet.TituloRet;
        if (relatorio) {
            *relatorio << QStringLiteral("[Boletos Index            = %1]").arg(i, 3, 10, QLatin1Char('0'));
            // Names are padded to 26 characters to line up the equals signs; the longest,
            // CodigoEstadoTituloCobranca, fills that width exactly.
            const auto campo = [relatorio](const QString& nome, const QString& valor) {
                *relatorio << nome.leftJustified(26) + QStringLiteral("= ") + valor;
            };
            campo(QStringLiteral("NossoNumero"), t.NossoNumero);
            campo(QStringLiteral("SeuNumero"), t.SeuNumero);
            // A date the bank did not send is invalid and prints as an empty text.
            campo(QStringLiteral("DataRegistro"), t.DataRegistro.toString(QStringLiteral("dd/MM/yyyy")));
            campo(QStringLiteral("Vencimento"), t.Vencimento.toString(QStringLiteral("dd/MM/yyyy")));
            campo(QStringLiteral("DataCredito"), t.DataCredito.toString(QStringLiteral("dd/MM/yyyy")));
            campo(QStringLiteral("DataMovimento"), t.DataMovimento.toString(QStringLiteral("dd/MM/yyyy")));
            campo(QStringLiteral("ValorDocumento"), t.ValorDocumento.toString());
            campo(QStringLiteral("ValorPago"), t.ValorPago.toString());
            campo(QStringLiteral("ValorMoraJuros"), t.ValorMoraJuros.toString());
            campo(QStringLiteral("ValorMulta"), t.ValorMulta.toString());
            campo(QStringLiteral("ValorOutrasDespesas"), t.ValorOutrasDespesas.toString());
            campo(QStringLiteral("ValorDesconto"), t.ValorDesconto.toString());
            campo(QStringLiteral("NossoNumeroCorrespondente"), t.NossoNumeroCorrespondente);
            campo(QStringLiteral("Carteira"), t.Carteira);
            campo(QStringLiteral("Modalidade"), QString::number(t.Modalidade));
            campo(QStringLiteral("CodigoEstadoTituloCobranca"), t.CodigoEstadoTituloCobranca);
            campo(QStringLiteral("EstadoTituloCobranca"), t.EstadoTituloCobranca);
            campo(QStringLiteral("Contrato"), t.Contrato);
            campo(QStringLiteral("EMV"), t.EMV);
            campo(QStringLiteral("LinhaDig"), t.LinhaDig);
            // These describe the reply and not a single boleto, so they are printed once, with the
            // first entry.
            if (i == 0) {
                campo(QStringLiteral("CodRetorno"), ret.CodRetorno);
                campo(QStringLiteral("MsgRetorno"), ret.MsgRetorno);
                campo(QStringLiteral("OriRetorno"), ret.OriRetorno);
                campo(QStringLiteral("HTTPResultCode"), QString::number(ret.HTTPResultCode));
                campo(QStringLiteral("indicadorContinuidade"), ret.indicadorContinuidade ? QStringLiteral("True") : QStringLiteral("False"));
                campo(QStringLiteral("proximoIndice"), QString::number(ret.proximoIndice));
            }
        }
        BoletoConsultado b;
        b.nossoNumero = t.NossoNumero;
        b.seuNumero = t.SeuNumero;
        b.emissao = t.DataRegistro;
        b.vencimento = t.Vencimento;
        // The credit date is preferred, with the movement date in its place when it is missing. If
        // both are missing the field stays invalid, and the settlement later stores a null payment
        // date.
        b.dataMovimento = t.DataCredito.isValid() ? t.DataCredito : t.DataMovimento;
        b.valor = t.ValorDocumento;
        b.valorPago = t.ValorPago;
        // The registration sent the title's document number as "seu número" on this account; a
        // bank whose list does not return it is matched by the boleto number it was given.
        const QString numeroBanco = t.NossoNumeroCorrespondente.trimmed();
        // With a "seu número" the title is sought by boleto_dcto, or by its id when that is empty:
        // title 512 without a document number is found by "512". The boleto number is tried only
        // when no "seu número" came back, not when one came and matched nothing. Both searches
        // stay within the account, and the newest title wins if several match.
        const auto titulo = !b.seuNumero.trimmed().isEmpty()
                                ? linha(conexao,
                                        QStringLiteral("select id_contas_receber, valor, valor_pago from contas_receber"
                                                       " where id_banco= :banco and coalesce(nullif(boleto_dcto, ''),"
                                                       " cast(id_contas_receber as varchar))= :seu"
                                                       " order by id_contas_receber desc"),
                                        parametros({{"banco", idBanco}, {"seu", b.seuNumero.trimmed()}}))
                            : numeroBanco.isEmpty()
                                ? std::nullopt
                                : linha(conexao,
                                        QStringLiteral("select id_contas_receber, valor, valor_pago from contas_receber"
                                                       " where id_banco= :banco and numero_no_banco= :numero"
                                                       " order by id_contas_receber desc"),
                                        parametros({{"banco", idBanco}, {"numero", numeroBanco}}));
        if (!titulo) {
            b.status = QStringLiteral("Não localizado");
        } else {
            b.id_contas_receber = titulo->value(QStringLiteral("id_contas_receber")).toInt();
            // An empty or unreadable amount gives no value and counts as unpaid.
            const auto pago = Decimal::tryParse(titulo->value(QStringLiteral("valor_pago")));
            // Any positive amount marks the title as paid, even if it is less than the title's
            // value, and keeps it out of the settlement.
            if (pago && pago->sign() > 0) {
                b.status = QStringLiteral("Pago");
            } else {
                b.status = QStringLiteral("OK");
                // Filled only for titles that can still be settled, so the caller can set it
                // beside the amount the bank received. An unreadable value becomes zero.
                b.valorNoSistema = Decimal::tryParse(titulo->value(QStringLiteral("valor"))).value_or(Decimal());
            }
        }
        r << b;
    }
    return r;
}

// Posts the payments found by the query and returns how many were really posted. The list may be
// old by now, so the database decides again for each title.
int liquidaBoletosConsultados(Connection& conexao, const QList<BoletoConsultado>& boletos)
{
    int n = 0;
    for (const BoletoConsultado& b : boletos) {
        // Leaves out boletos without a title and those already paid when the query was made.
        if (b.status != QLatin1String("OK") || b.id_contas_receber <= 0)
            continue;
        // One transaction per title: if a later one throws, the payments before it stay posted.
        platform::db::Transaction tx(conexao);
        // Paid since the query (or by a second "Liquidar"): nothing is posted twice.
        const auto t = linha(conexao,
                             QStringLiteral("update contas_receber set valor_pago= :valor, data_pagamento= :pagamento,"
                                            " data_liquidacao= current_date, boleto='PAGO' where id_contas_receber= :id"
                                            " and (valor_pago is null or valor_pago = 0) returning id_contas_receber"),
                             parametros({{"valor", b.valorPago.toString()},
                                         {"pagamento", b.dataMovimento.isValid() ? QVariant(b.dataMovimento) : QVariant()},
                                         {"id", b.id_contas_receber}}));
        // No row came back, so the title has a payment already or is gone; it is neither posted
        // nor counted.
        if (!t) {
            tx.rollback();
            continue;
        }
        // The settlement entry shares the transaction with the title, so a payment is not stored
        // without it.
        conexao.execSql(QStringLiteral("insert into contas_receber_liquidacao (id_contas_receber, data, valor)"
                                       " values (:id, current_date, :valor)"),
                        parametros({{"id", b.id_contas_receber}, {"valor", b.valorPago.toString()}}));
        tx.commit();
        // Counted after the commit, so the total covers only payments that are stored.
        ++n;
    }
    return n;
}

} // namespace kiv::finance::cobranca
