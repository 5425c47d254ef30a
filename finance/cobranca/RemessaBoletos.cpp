/*
 * Puts receivable titles into remittance files, one per bank account, and keeps three records in
 * step: the file on disk, its row in `boletos_log` and the marks on `contas_receber`. geraRemessas
 * reads and checks the titles, groups them by bank, settles earlier saves left in doubt, then for
 * each bank commits row and marks together before the file gets its name. Until that file is known
 * to be on disk the row keeps a provisional status, from which a later call can finish or report
 * it. The caller's MarcasRemessa carries finished and doubtful banks between calls. The other
 * functions list titles and describe boletos the bank may hold.
 */
#include "finance/cobranca/RemessaBoletos.h"

#include "finance/boleto/EZUDaBoleto.h"
#include "finance/cobranca/NumeracaoBoletos.h"
#include "finance/cobranca/SqlCobranca_p.h"
#include "finance/receber/TDMFinanceiro.h"
#include "platform/db/Transaction.h"
#include "platform/db/RowValues.h"
#include "platform/ini/LocalTextFile.h"
#include "shell/RelogioEmpresa.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <QTime>
#include <map>

namespace kiv::finance::cobranca {

using namespace detalhe;
using platform::Decimal;
using platform::db::Connection;
using platform::db::rowDecimal;

namespace {

// Takes the date part of a date or timestamp text, "2024-05-10 13:20:00" giving 10 May 2024; an
// empty or malformed text gives an invalid QDate.
QDate data(const QString& s) { return QDate::fromString(s.left(10), Qt::ISODate); }

// The status of a remittance row committed before its file has its name.
constexpr char kRemessaSemNome[] = "GRAVANDO";

// Lowercase hex, the same form `hash_arquivo` is stored in, so digests are compared as plain text.
QString digesto(const QByteArray& bytes)
{
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
}

// A remittance the server saved while the answer to its COMMIT was lost: its file written from its log row under the
// row's name, once (a file there already is left as it is, and conferePastaRemessa names a row without its file).
RemessaGerada nomeiaRemessaConfirmada(Connection& conexao, const QString& pasta, qint64 idLog, const QList<int>& titulos)
{
    const auto l = linha(conexao,
                         QStringLiteral("select id_banco, sequencia, nome_arquivo, arquivo, hash_arquivo, status from boletos_log"
                                        " where id_boleto_log= :id"),
                         parametros({{"id", idLog}}));
    if (!l)
        throw platform::db::DbError(QStringLiteral("A remessa gravada (registro %1) não foi encontrada").arg(idLog));
    // The folder comes from the caller, as the row holds just the file name; the titles are passed
    // through for the result and are not read again.
    RemessaGerada g{l->value(QStringLiteral("id_banco")).toInt(), l->value(QStringLiteral("sequencia")).toInt(),
                    QDir(pasta).filePath(l->value(QStringLiteral("nome_arquivo"))), titulos};
    // Undoes the fromLatin1 of the insert: one character stands for one byte, so the file comes
    // back exactly as it was generated.
    const QByteArray bytes = l->value(QStringLiteral("arquivo")).toLatin1();
    // Three conditions guard the write: the row still waits for its file, nothing on disk has that
    // name, and the stored text still yields the digest taken when the file was made. Without the
    // last one, bytes altered on the way through the database could reach the bank.
    if (l->value(QStringLiteral("status")) == QLatin1String(kRemessaSemNome) && !QFileInfo::exists(g.arquivo)
        && digesto(bytes) == l->value(QStringLiteral("hash_arquivo"))) {
        try {
            platform::writeRecordFile(g.arquivo, bytes);
        } catch (const platform::IniError& e) {
            throw boleto::EZUDaBoleto(QStringLiteral("Não foi possível gravar %1\r\n%2").arg(g.arquivo, e.message()));
        }
        // Comes after the write. A stop between the two leaves the row waiting, and
        // conferePastaRemessa later finds the file by its digest and clears the status.
        conexao.execSql(QStringLiteral("update boletos_log set status='' where id_boleto_log= :id"), parametros({{"id", idLog}}));
    }
    return g;
}

QString confirmada(const RemessaGerada& g)
{
    return QStringLiteral("A conexão com o servidor caiu ao gravar a remessa, mas ela foi gravada: o arquivo é %1 (sequência %2)")
        .arg(QFileInfo(g.arquivo).fileName())
        .arg(g.sequencia);
}

// The titles still as they were read (and as the caller's list showed their remittance), each locked; the others
// are named in `avisos`: another station put them in a file, sent their write-off or changed their boleto.
QList<Linha> aindaParaRemessa(Connection& conexao, const QList<Linha>& lidos, const QHash<int, QString>* remessaVista,
                              QStringList& avisos)
{
    // Runs inside the transaction that will mark the titles: the `for update` locks hold until it
    // ends, so what is compared here cannot change before the marks are written.
    QList<Linha> r;
    for (const Linha& t : lidos) {
        const int id = t.value(QStringLiteral("id_contas_receber")).toInt();
        const QString titulo = t.value(QStringLiteral("titulo")).trimmed();
        const auto agora = linha(conexao,
                                 QStringLiteral("select boleto, remessa, numero_no_banco from contas_receber"
                                                " where id_contas_receber= :id for update"),
                                 parametros({{"id", id}}));
        const QString boleto = agora ? agora->value(QStringLiteral("boleto")) : QString();
        const QString remessa = agora ? agora->value(QStringLiteral("remessa")) : QString();
        // What the user saw on the list counts before what geraRemessas read a moment ago;
        // otherwise a remittance made between the list and the button would look like the title's
        // normal state.
        const QString vista = remessaVista && remessaVista->contains(id) ? remessaVista->value(id)
                                                                         : t.value(QStringLiteral("remessa"));
        const QString fora = QStringLiteral("O título %1 ficou fora desta remessa: ").arg(titulo);
        // The order of the tests picks the message. A write-off already sent comes first, since it
        // also changes `remessa` and would otherwise be reported as a plain inclusion. A title
        // read as GERADO without remittance and now REMESSA falls in the second test. One that was
        // already REMESSA when read, under the same file name, passes them all and can be sent
        // again.
        if (boleto == kBoletoBaixaEnviada)
            avisos << fora + QStringLiteral("a baixa do boleto nº %1 já foi enviada ao banco na remessa %2.")
                                 .arg(agora->value(QStringLiteral("numero_no_banco")).trimmed(), remessa);
        else if (remessa != vista || (boleto == QLatin1String("REMESSA") && boleto != t.value(QStringLiteral("boleto"))))
            avisos << fora + QStringLiteral("já foi incluído na remessa %1 depois de a lista ser lida.").arg(remessa);
        else if (boleto != t.value(QStringLiteral("boleto")))
            avisos << fora + QStringLiteral("o boleto mudou de %1 para %2 depois de a lista ser lida.")
                                 .arg(t.value(QStringLiteral("boleto")), boleto.isEmpty() ? QStringLiteral("VAZIO") : boleto);
        else
            r << t;
    }
    return r;
}

} // namespace

// Returns the refusal text, or an empty string when the amount will do. The amount judged is the
// one that goes on the boleto, value plus bank expense: 150.00 with 2.50 of expense is checked as
// 152.50.
QString confereValorBoleto(const Linha& titulo)
{
    const QString nome = titulo.value(QStringLiteral("titulo")).trimmed();
    // Parsed with tryParse so that a missing or unreadable value gets its own message instead of
    // passing for zero.
    const auto valor = Decimal::tryParse(titulo.value(QStringLiteral("valor")), QLatin1Char('.'));
    if (!valor)
        return QStringLiteral("O título %1 está sem valor (\"%2\"): informe o valor do título antes de gerar a remessa.")
            .arg(nome, titulo.value(QStringLiteral("valor")));
    const Decimal documento = *valor + rowDecimal(titulo, QStringLiteral("despesa_bancaria"));
    const QString texto = documento.format(u"#,##0.00");
    if (documento.sign() <= 0)
        return QStringLiteral("O título %1 tem o valor de boleto R$ %2: um boleto precisa de valor maior que zero. Corrija o"
                              " título antes de gerar a remessa.")
            .arg(nome, texto);
    // The limit itself is accepted; one cent more is refused.
    if (documento > kMaiorValorBoleto)
        return QStringLiteral("O título %1 tem o valor de boleto R$ %2, acima do limite de R$ 99.999.999,99 de um boleto."
                              " Corrija o título antes de gerar a remessa.")
            .arg(nome, texto);
    return {};
}

// Finds whether the title has a boleto that went to the bank by file. GERADO is not among the
// statuses, as such a boleto has a number but was not sent yet. The join leaves out titles without
// a bank account, and the coalesce keeps accounts whose `tipo_boleto` is null, which a bare `<>`
// would drop. No match gives nullopt.
std::optional<BoletoNaRemessa> boletoNaRemessa(Connection& conexao, int idContasReceber)
{
    const auto t = linha(conexao,
                         QStringLiteral("select cr.id_banco, cr.numero_no_banco, cr.boleto from contas_receber as cr"
                                        " join bancos as b on b.codigo = cr.id_banco where cr.id_contas_receber= :id"
                                        " and coalesce(b.tipo_boleto, '') <> 'API' and cr.boleto in (:remessa, :aceito, :baixar, :enviada)"),
                         parametros({{"id", idContasReceber},
                                     {"remessa", QStringLiteral("REMESSA")},
                                     {"aceito", QStringLiteral("ACEITO")},
                                     {"baixar", kBoletoBaixar},
                                     {"enviada", kBoletoBaixaEnviada}}));
    if (!t)
        return std::nullopt;
    return BoletoNaRemessa{t->value(QStringLiteral("id_banco")).toInt(), t->value(QStringLiteral("numero_no_banco")).trimmed(),
                           t->value(QStringLiteral("boleto"))};
}

// Opens a sentence the caller completes. The last wording serves REMESSA, the one status of
// boletoNaRemessa not tested by name.
QString nomeBoletoNaRemessa(const BoletoNaRemessa& b, const QString& titulo)
{
    return QStringLiteral("O boleto nº %1 do título %2 (%3)")
        .arg(b.nossoNumero, titulo.trimmed(),
             b.situacao == kBoletoBaixar         ? QStringLiteral("com a baixa pedida para a próxima remessa")
             : b.situacao == kBoletoBaixaEnviada ? QStringLiteral("com a baixa enviada ao banco, sem retorno ainda")
             : b.situacao == QLatin1String("ACEITO") ? QStringLiteral("aceito pelo banco")
                                                     : QStringLiteral("enviado ao banco em remessa"));
}

// Builds the query piece by piece, adding each parameter together with the clause that uses it.
// Paid and excluded titles are left out whatever the filter; a status text that matches none of
// the known ones adds no condition, so boletos in every situation are listed.
QList<LinhaBoleto> filtraBoletos(Connection& conexao, const FiltroBoletos& f)
{
    QString sql = QStringLiteral(
        "select cr.id_contas_receber, cr.titulo, cr.data_emissao, cr.data_vencimento, cr.data_pagamento, cr.valor,"
        " cr.boleto, cr.numero_no_banco, cr.remessa, cr.id_banco, c.nome, ne.nnf"
        " from contas_receber as cr"
        " left join clientes as c on c.id_cliente=cr.id_cliente"
        " left join tipostitulo as t on t.codigo=cr.codigo_tipo_titulo"
        " left join nf_saida as n on n.id_nf_saida=cr.id_nf_saida"
        " left join nf_saida_envios as ne on ne.id_nf_saida=cr.id_nf_saida and ne.status ='AUTORIZADA'"
        " where (valor_pago = 0 or valor_pago is null) and cr.status<> :status");
    platform::db::Params p;
    p.add(QStringLiteral("status")).setValue(QStringLiteral("EXCLUIDO"));
    if (f.porEmissao) {
        sql += QStringLiteral(" and cr.data_emissao>= :dataei and cr.data_emissao<= :dataef");
        p.add(QStringLiteral("dataei")).setValue(f.emissaoInicial);
        p.add(QStringLiteral("dataef")).setValue(f.emissaoFinal);
    }
    if (f.porVencimento) {
        sql += QStringLiteral(" and cr.data_vencimento>= :datavi and cr.data_vencimento<= :datavf");
        p.add(QStringLiteral("datavi")).setValue(f.vencimentoInicial);
        p.add(QStringLiteral("datavf")).setValue(f.vencimentoFinal);
    }
    if (f.status == QLatin1String("SEM REMESSA")) {
        sql += QStringLiteral(" and cr.boleto<> :boleto");
        p.add(QStringLiteral("boleto")).setValue(QStringLiteral("REMESSA"));
    } else if (f.status == QLatin1String("GERADOS") || f.status == QLatin1String("COM REMESSA")
               || f.status == QLatin1String("REJEITADOS")) {
        sql += QStringLiteral(" and cr.boleto= :boleto");
        p.add(QStringLiteral("boleto")).setValue(f.status == QLatin1String("GERADOS")       ? QStringLiteral("GERADO")
                                                 : f.status == QLatin1String("COM REMESSA") ? QStringLiteral("REMESSA")
                                                                                            : QStringLiteral("REJEITADO"));
    }
    // With both periods on, the issue date decides the order. The id comes last so that titles
    // with equal date and number keep the same order from one run to the next.
    if (f.porEmissao)
        sql += QStringLiteral(" order by cr.data_emissao, numero_no_banco, cr.id_contas_receber");
    else if (f.porVencimento)
        sql += QStringLiteral(" order by cr.data_vencimento, numero_no_banco, cr.id_contas_receber");
    else
        sql += QStringLiteral(" order by numero_no_banco, cr.id_contas_receber");
    QList<LinhaBoleto> r;
    for (const Linha& l : linhas(conexao, sql, p)) {
        LinhaBoleto b;
        b.ntitulo = l.value(QStringLiteral("titulo"));
        b.nnf = l.value(QStringLiteral("nnf")).toInt();
        b.cliente = l.value(QStringLiteral("nome"));
        b.emissao = data(l.value(QStringLiteral("data_emissao")));
        b.vencimento = data(l.value(QStringLiteral("data_vencimento")));
        b.pagamento = data(l.value(QStringLiteral("data_pagamento")));
        b.valor = rowDecimal(l, QStringLiteral("valor"));
        b.boleto = l.value(QStringLiteral("boleto"));
        b.titulobanco = l.value(QStringLiteral("numero_no_banco"));
        b.id_contas_receber = l.value(QStringLiteral("id_contas_receber")).toInt();
        b.remessa = l.value(QStringLiteral("remessa"));
        b.id_banco = l.value(QStringLiteral("id_banco")).toInt();
        // SIM needs both a bank number and something still to send: a new boleto or a requested
        // write-off. A numbered title already in REMESSA shows NAO.
        b.ok = !b.titulobanco.isEmpty() && (b.boleto == QLatin1String("GERADO") || b.boleto == kBoletoBaixar) ? QStringLiteral("SIM")
                                                                                                           : QStringLiteral("NAO");
        r << b;
    }
    return r;
}

// Compares log and folder in both directions: first the rows still waiting for a file, then the
// files no row accounts for. It also writes, clearing the status of rows whose file turns out to
// be there.
QStringList conferePastaRemessa(Connection& conexao, const QString& pasta)
{
    QStringList avisos;
    const QDir dir(pasta);
    QSet<QString> digestos, nomesSemDigesto;
    for (const Linha& l : linhas(conexao,
                                 QStringLiteral("select id_boleto_log, nome_arquivo, hash_arquivo, status, sequencia, data"
                                                " from boletos_log where tipo='REMESSA' order by id_boleto_log"),
                                 {})) {
        const QString nome = l.value(QStringLiteral("nome_arquivo"));
        const QString hash = l.value(QStringLiteral("hash_arquivo"));
        // A row without digest can vouch for its file by name alone; the others vouch by content,
        // so a renamed copy of a logged file is still recognised.
        if (hash.isEmpty())
            nomesSemDigesto << nome;
        else
            digestos << hash;
        // Rows past this status are not looked up on disk, so a file moved away after it was named
        // raises no warning.
        if (l.value(QStringLiteral("status")) != QLatin1String(kRemessaSemNome))
            continue;
        QFile f(dir.filePath(nome));
        if (f.open(QIODevice::ReadOnly) && digesto(f.readAll()) == hash) {
            // Killed after the name, before the row said so.
            conexao.execSql(QStringLiteral("update boletos_log set status='' where id_boleto_log= :id"),
                            parametros({{"id", l.value(QStringLiteral("id_boleto_log")).toLongLong()}}));
            continue;
        }
        const QString dia = data(l.value(QStringLiteral("data"))).toString(QStringLiteral("dd/MM/yyyy"));
        avisos << QStringLiteral("A remessa %1 (sequência %2, de %3) foi gravada sem o seu arquivo em %4")
                      .arg(nome, l.value(QStringLiteral("sequencia")), dia, pasta);
    }
    for (const QFileInfo& i : dir.entryInfoList(QDir::Files, QDir::Name)) {
        QFile f(i.filePath());
        // A file that cannot be opened is passed over, since without its bytes there is nothing to
        // compare.
        if (!f.open(QIODevice::ReadOnly))
            continue;
        if (!digestos.contains(digesto(f.readAll())) && !nomesSemDigesto.contains(i.fileName()))
            avisos << QStringLiteral("O arquivo %1 não é de nenhuma remessa gravada: não o envie ao banco")
                          .arg(i.filePath());
    }
    return avisos;
}

// Works in three stages: read, check and group the titles; settle what an earlier call left in
// doubt; then save and name one file per bank. Each bank has its own transaction, so a failure at
// the second leaves the first one's file standing. An early return keeps the marks, and calling
// again with the same `marcas` resumes from the bank that failed.
ResultadoRemessa geraRemessas(Connection& conexao, receber::TDMFinanceiro& fin, const QList<int>& titulos,
                              int bancoEscolhido, const QString& pasta, const QString& usuario, MarcasRemessa* marcas,
                              const QHash<int, QString>* remessaVista)
{
    ResultadoRemessa res;
    // Each title goes to its own bank's file, in list order within it.
    std::map<int, QList<Linha>> porBanco;
    for (int id : titulos) {
        const auto t = linha(conexao,
                             QStringLiteral("select cr.*, c.nome, c.cgc, c.cpf, c.endereco, c.numero, c.bairro, c.cidade, c.uf, c.cep"
                                            " from contas_receber as cr left join clientes as c on c.id_cliente=cr.id_cliente"
                                            " left join tipostitulo as t on t.codigo=cr.codigo_tipo_titulo"
                                            " where id_contas_receber= :id"),
                             parametros({{"id", id}}));
        // An id without a row is skipped; if none is left, the call ends as NenhumBoleto.
        if (!t)
            continue;
        // A careless amount stops the remittance before anything is written.
        if (const QString recusa = confereValorBoleto(*t); !recusa.isEmpty()) {
            res.situacao = SituacaoRemessa::ValorRecusado;
            res.mensagem = recusa;
            return res;
        }
        // The title's own account wins, and `bancoEscolhido` serves those without one. With 3
        // chosen, titles of accounts 1, null and 1 give two files: two titles for account 1 and
        // one for account 3.
        int banco = t->value(QStringLiteral("id_banco")).toInt();
        if (banco <= 0)
            banco = bancoEscolhido;
        if (banco <= 0) {
            res.situacao = SituacaoRemessa::SemBanco;
            res.mensagem = QStringLiteral("Escolha um banco");
            return res;
        }
        porBanco[banco] << *t;
    }
    if (porBanco.empty()) {
        res.situacao = SituacaoRemessa::NenhumBoleto;
        res.mensagem = QStringLiteral("Nenhum boleto para gerar remessa");
        return res;
    }
    QDir().mkpath(pasta);
    MarcasRemessa proprias;
    // Without the caller's marks a local set is used. It ends with this call, so a later call
    // cannot tell what this one saved.
    MarcasRemessa& marcasDaRemessa = marcas ? *marcas : proprias;
    const auto listaDe = [](const QList<Linha>& lista) {
        QList<int> ids;
        for (const Linha& t : lista)
            ids << t.value(QStringLiteral("id_contas_receber")).toInt();
        return ids;
    };
    const auto erroArquivo = [&res](const boleto::EZUDaBoleto& e) {
        res.situacao = SituacaoRemessa::ErroArquivo;
        res.mensagem = QStringLiteral("Erro ao gerar arquivo");
        res.detalhe = e.message();
        return res;
    };
    try {
        // A press after one whose answer was lost asks first (and after one whose saved file could not be named):
        // the row of a saved file is named, not reported, and not saved again.
        for (auto& [banco, marca] : marcasDaRemessa.porBanco) {
            // Banks already finished need no question, and a doubtful bank with no title in this
            // call keeps its mark for a later one.
            if (marcasDaRemessa.feitas.count(banco) || !porBanco.count(banco))
                continue;
            // The value behind a mark is the id of the log row, written by `salvar` in the same
            // transaction; finding it proves that the row and the titles' marks were committed.
            if (const auto feito = marca.inDoubt() ? marca.settle(conexao) : marca.committed(conexao)) {
                const RemessaGerada g = nomeiaRemessaConfirmada(conexao, pasta, feito->toLongLong(), listaDe(porBanco[banco]));
                marcasDaRemessa.feitas[banco] = g;
                res.confirmadas << confirmada(g);
            }
        }
    } catch (const platform::db::SaveUnsettledError& e) {
        // While the server cannot say whether the earlier save stands, nothing new is generated:
        // the same titles could go to the bank twice.
        res.situacao = SituacaoRemessa::Incerta;
        res.mensagem = e.message();
        return res;
    } catch (const boleto::EZUDaBoleto& e) {
        return erroArquivo(e);
    }
    // Comes after the settling above, which writes missing files; run earlier, it would warn of
    // files about to be written.
    res.avisos = conferePastaRemessa(conexao, pasta);
    boleto::TZUDaBoleto& comp = fin.ZUDaBoleto1;
    // One instant of the server's for the names and every date written: the shop's day, not the workstation's.
    const QDateTime agora = shell::agora_servidor(conexao);
    // Puts the component's clock back on every way out, early returns and exceptions included. The
    // old clock is copied here, before the next statement replaces it.
    const struct Devolve {
        boleto::TZUDaBoleto& comp;
        std::function<QDateTime()> antes;
        ~Devolve() { comp.Relogio = antes; }
    } devolve{comp, comp.Relogio};
    comp.Relogio = [agora] { return agora; };
    for (const auto& [banco, lidos] : porBanco) {
        // Finished by this set of marks, either just settled or in an earlier call that stopped at
        // another bank: its file is listed again and not generated again.
        if (const auto feita = marcasDaRemessa.feitas.find(banco); feita != marcasDaRemessa.feitas.end()) {
            res.arquivos << feita->second;
            continue;
        }
        // Refuses a bank the program does not serve before anything is written.
        fin.configura_boleto(banco);
        // Read after configura_boleto, which sets up the account whose wallet, fine, interest and
        // instructions `monta` uses.
        const auto& b = fin.bancoAtual();
        QList<Linha> lista = lidos;
        // The component's titles, of those still to go.
        const auto monta = [&] {
            // The component is shared by all banks of the run; without the clear, the previous
            // bank's titles would go into this file too. `lista` is captured by reference, so the
            // titles are those left after aindaParaRemessa.
            comp.ListadeBoletos().Clear();
            for (const Linha& t : lista) {
                boleto::TZUDaTitulo& x = comp.CriarTituloNaLista();
                // The hand change of a boleto the bank may hold goes as its write-off.
                if (t.value(QStringLiteral("boleto")) == kBoletoBaixar)
                    x.OcorrenciaOriginal.Tipo = boleto::TZUDaTipoOcorrencia::toRemessaBaixar;
                const QDate venc = data(t.value(QStringLiteral("data_vencimento")));
                x.setVencimento(venc);
                x.DataDocumento = agora.date();
                x.DataProcessamento = agora;
                x.NumeroDocumento = t.value(QStringLiteral("id_contas_receber"));
                x.EspecieDoc = QStringLiteral("DM");
                x.Aceite = boleto::TZUDaAceiteTitulo::atNao;
                x.setCarteira(b.value(QStringLiteral("carteira")));
                x.setNossoNumero(t.value(QStringLiteral("numero_no_banco")));
                const Decimal valor = rowDecimal(t, QStringLiteral("valor"));
                x.setValorDocumento(valor + rowDecimal(t, QStringLiteral("despesa_bancaria")));
                receber::preencheSacado(x.Sacado, t);
                x.ValorAbatimento = Decimal();
                x.ValorDesconto = Decimal();
                x.PercentualMulta = rowDecimal(b, QStringLiteral("multa"));
                // The account's `juros` is a percentage per month, turned into an amount per day
                // over 30 days and taken on the value without the bank expense. At 3 percent,
                // 1000.00 gives 1.00 a day. Ties go to the even cent: at 1 percent, 75.00 gives
                // 0.025 and so 0.02, while 105.00 gives 0.035 and so 0.04.
                x.ValorMoraJuros = (rowDecimal(b, QStringLiteral("juros")) * valor / 100 / 30)
                                       .round(2, platform::RoundingMode::HalfEven);
                // An amount per day, as the boleto printed for the title says (exempt, a layout drops it).
                x.CodigoMoraJuros = boleto::TZUDaCodigoJuros::cjValorDia;
                x.DataMoraJuros = venc;
                const int protesto = b.value(QStringLiteral("dias_protesto")).toInt();
                // Zero, or an account without the setting, leaves the title without a protest
                // date.
                if (protesto > 0)
                    x.setDataProtesto(venc.addDays(protesto));
                // The account's instruction texts are the titles' message lines.
                for (const char* instrucao : {"instrucao1", "instrucao2"})
                    if (!b.value(QString::fromLatin1(instrucao)).trimmed().isEmpty())
                        x.Mensagem << b.value(QString::fromLatin1(instrucao)).trimmed();
            }
        };
        platform::db::SaveMark& marca = marcasDaRemessa.porBanco[banco];
        // The file name starts empty and is filled when GerarRemessa returns. If it is still empty
        // after saveOnce, the save went through but its answer did not arrive.
        RemessaGerada g{banco, 0, {}, {}};
        QString feito;
        bool nenhum = false;
        try {
            feito = platform::db::saveOnce(conexao, marca, [&] {
                platform::db::Transaction tx(conexao);
                // One station at a time draws the names and marks the titles: one whose file is not named yet is in
                // the log already, and what another put in a file since the titles were read stays out of this one.
                conexao.execSql(QStringLiteral("select pg_advisory_xact_lock(hashtext('boletos.remessa'))"));
                // Starts from `lidos`, the titles as first read, and not from `lista`, which this
                // same line overwrites. It must follow the lock above, or another station could
                // mark titles between the check and the update.
                lista = aindaParaRemessa(conexao, lidos, remessaVista, res.avisos);
                nenhum = lista.isEmpty();
                if (nenhum)
                    return;
                monta();
                // Drawn after the check for an empty list, so a bank with nothing to send uses no
                // sequence, and inside the transaction, so a rollback gives the number back.
                g.sequencia = proximaRemessa(conexao, banco);
                comp.DirArqRemessa = pasta;
                // The component is shared, so a name left from the previous bank must not be taken
                // for this one.
                comp.NomeArqRemessa.clear();
                // The log row (name and digest) and the titles' marks are committed before the file has its name.
                const auto salvar = [&](const QString& caminho, const QByteArray& bytes) {
                    const QString nome = QFileInfo(caminho).fileName();
                    // False means the name is already logged since yesterday, and nothing has been
                    // written at that point. Both this search and the insert cut the name to 60
                    // characters, so they compare the same text.
                    if (linha(conexao,
                              QStringLiteral("select 1 from boletos_log where tipo='REMESSA' and nome_arquivo= :nome"
                                             " and data>= :desde"),
                              parametros({{"nome", nome.left(60)}, {"desde", agora.date().addDays(-1)}})))
                        return false;
                    // The whole file goes into the row, one character per byte, so
                    // nomeiaRemessaConfirmada can write it again without the component.
                    const auto log = linha(
                        conexao,
                        QStringLiteral("insert into boletos_log (data, hora, usuario, obs, status, nome_arquivo, tipo, arquivo,"
                                       " hash_arquivo, id_banco, sequencia) values (:data, :hora, :usuario, '',"
                                       " :status, :nome, 'REMESSA', :arquivo, :hash, :banco, :sequencia) returning id_boleto_log"),
                        parametros({{"data", agora.date()},
                                    {"hora", QTime(agora.time().hour(), agora.time().minute(), agora.time().second())},
                                    {"usuario", usuario.left(40)},
                                    {"status", QString::fromLatin1(kRemessaSemNome)},
                                    {"nome", nome.left(60)},
                                    {"arquivo", QString::fromLatin1(bytes)},
                                    {"hash", digesto(bytes)},
                                    {"banco", banco},
                                    {"sequencia", g.sequencia}}));
                    // Emptied first so that a repeated attempt does not list the titles twice.
                    g.titulos.clear();
                    for (const Linha& t : lista) {
                        const int id = t.value(QStringLiteral("id_contas_receber")).toInt();
                        // The case reads the status before the update: a requested write-off
                        // becomes a sent one, anything else becomes REMESSA. The file name saved
                        // here is what aindaParaRemessa later compares to notice another station's
                        // remittance.
                        conexao.execSql(QStringLiteral("update contas_receber set boleto= case when boleto = :baixar then :enviada"
                                                       " else 'REMESSA' end, remessa= :nome where id_contas_receber= :id"),
                                        parametros({{"baixar", kBoletoBaixar}, {"enviada", kBoletoBaixaEnviada}, {"nome", nome.left(30)}, {"id", id}}));
                        g.titulos << id;
                    }
                    // Must come before the commit: the mark then stands exactly when the row and
                    // the titles do, which is what settling a lost answer relies on.
                    marca.write(conexao, log ? log->value(QStringLiteral("id_boleto_log")) : QString());
                    tx.commit();
                    return true;
                };
                g.arquivo = comp.GerarRemessa(g.sequencia, salvar);
            });
        } catch (const boleto::EZUDaBoleto& e) {
            return erroArquivo(e);
        } catch (const platform::db::SaveUnsettledError& e) {
            // The marks stay as they are, so the next call with them asks the server about this
            // bank before generating anything.
            res.situacao = SituacaoRemessa::Incerta;
            res.mensagem = e.message();
            return res;
        } catch (const platform::db::TransactionLostError& e) {
            // Nothing of this file stands: its mark may go again.
            res.situacao = SituacaoRemessa::NaoGravada;
            res.mensagem = e.message();
            return res;
        }
        // Each title of this bank was left out, with its reason in `avisos`; the other banks go
        // on.
        if (nenhum)
            continue;
        // The commit was confirmed afterwards through the mark, and `feito` holds the id of the
        // row to write the file from.
        if (g.arquivo.isEmpty()) {
            // Saved, its answer lost: the file is written from its row, under the name the row has.
            try {
                g = nomeiaRemessaConfirmada(conexao, pasta, feito.toLongLong(), listaDe(lista));
            } catch (const boleto::EZUDaBoleto& e) {
                return erroArquivo(e);
            }
            res.confirmadas << confirmada(g);
        } else {
            if (QFileInfo(g.arquivo).isRelative())
                g.arquivo = QDir(pasta).filePath(g.arquivo);
            // Named: the row stands for a file on disk.
            conexao.execSql(QStringLiteral("update boletos_log set status='' where id_boleto_log= :id"),
                            parametros({{"id", feito.toLongLong()}}));
        }
        // Recorded once the file has its name, so if a later bank fails, the next call lists this
        // file and does not make it again.
        marcasDaRemessa.feitas[banco] = g;
        res.arquivos << g;
    }
    // Reached when no bank stopped the run. Clearing the marks makes the next call a new
    // remittance; kept, they would have it return these same files.
    marcasDaRemessa = {};
    // No file at the end means every bank's titles were left out, and `avisos` still goes back
    // with the reasons.
    if (res.arquivos.isEmpty()) {
        res.situacao = SituacaoRemessa::NenhumBoleto;
        res.mensagem = QStringLiteral("Nenhum boleto para gerar remessa");
    }
    return res;
}

} // namespace kiv::finance::cobranca
