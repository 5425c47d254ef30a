#include "finance/cobranca/RetornoBoletos.h"

#include "finance/cobranca/SqlCobranca_p.h"
#include "finance/boleto/EZUDaBoleto.h"
#include "finance/boleto/LeitorRetorno.h"
#include "finance/boleto/TZUDaBoleto.h"
#include "finance/receber/TDMFinanceiro.h"
#include "platform/db/DbError.h"
#include "platform/db/Transaction.h"

#include <QBuffer>
#include <algorithm>
#include <QCryptographicHash>
#include <QStringDecoder>

namespace kiv::finance::cobranca {

using namespace detalhe;
using platform::Decimal;
using platform::db::Connection;
using receber::TDMFinanceiro;

namespace {

QString coluna(const QString& l, int inicio, int tamanho) { return l.mid(inicio - 1, tamanho); }

// DDMMYY with the century of this system's files.
QDate dataRetorno(const QString& t)
{
    bool ok1 = false, ok2 = false, ok3 = false;
    const int d = t.mid(0, 2).toInt(&ok1), m = t.mid(2, 2).toInt(&ok2), a = t.mid(4, 2).toInt(&ok3);
    if (t.size() != 6 || !ok1 || !ok2 || !ok3)
        return {};
    return QDate(2000 + a, m, d);
}

// Thirteen digits, the last two the cents; anything else (blanks, a sign, letters) is no value.
std::optional<Decimal> valorRetorno(const QString& l)
{
    const QString campo = coluna(l, 153, 13);
    if (campo.size() != 13 || std::any_of(campo.begin(), campo.end(), [](QChar c) { return c < u'0' || c > u'9'; }))
        return std::nullopt;
    return Decimal::tryParse(QString(campo.left(11) + QLatin1Char(',') + campo.mid(11)), QLatin1Char(','));
}

// A CNAB 240 file: records of 240 columns, the header's record type "0" at column 8.
bool layout240(const QString& primeira)
{
    return primeira.size() == 240 && primeira.at(7) == u'0';
}

QVariant nulo(const QString& s) { return s.isEmpty() ? QVariant() : QVariant(s); }

// Digits without leading zeros: "0000000105" and "105" are the same number.
QString numero(const QString& texto)
{
    QString d;
    for (const QChar c : texto)
        if (c.isDigit())
            d += c;
    while (d.size() > 1 && d.startsWith(u'0'))
        d.remove(0, 1);
    return d == QLatin1String("0") ? QString() : d;
}

} // namespace

bool ConferenciaRetorno::confere(const QString& numeroDocumento, const QString& nossoNumeroTitulo) const
{
    const auto lido = nossoNumero.constFind(numero(numeroDocumento));
    if (lido == nossoNumero.cend() || lido->isEmpty())
        return false;
    const QStringList aceitas = formas ? formas(nossoNumeroTitulo) : QStringList {numero(nossoNumeroTitulo)};
    return aceitas.contains(*lido);
}

ConferenciaRetorno confereRetorno(boleto::TZUDaBoleto& boleto, int idBanco, const QByteArray& conteudo)
{
    ConferenciaRetorno c;
    c.id_banco = idBanco;
    QByteArray copia = conteudo;
    QBuffer origem(&copia);
    origem.open(QIODevice::ReadOnly);
    // The file must name the account's own beneficiary, not replace it. Read a batch of titles at a time
    // through the account's layout: only each document's nosso número is kept.
    const bool leCedente = boleto.LeCedenteRetorno;
    boleto.LeCedenteRetorno = false;
    QString carteira;
    bool primeiro = true;
    try {
        boleto.LerRetornoEmLotes(origem, [&] {
            const boleto::TListadeBoletos& lista = boleto.ListadeBoletos();
            if (primeiro && lista.Count() > 0) {
                carteira = lista.Objects(0).Carteira;
                primeiro = false;
            }
            for (int i = 0; i < lista.Count(); ++i) {
                const boleto::TZUDaTitulo& t = lista.Objects(i);
                for (const QString& documento : {t.NumeroDocumento, t.SeuNumero}) {
                    const QString chave = numero(documento);
                    if (!chave.isEmpty() && !c.nossoNumero.contains(chave))
                        c.nossoNumero.insert(chave, numero(t.NossoNumero));
                }
            }
        });
    } catch (const boleto::EZUDaBoleto& e) {
        c.erro = e.message();
    }
    boleto.LeCedenteRetorno = leCedente;
    if (!c.erro.isEmpty())
        return c;
    boleto::TZUDaBoleto* componente = &boleto;
    c.formas = [componente, carteira](const QString& guardado) {
        QStringList formas {numero(guardado)};
        try {
            boleto::TZUDaTitulo t(componente);
            t.setCarteira(carteira);
            t.setNossoNumero(guardado);
            formas << numero(componente->Banco().BancoClass().MontarCampoNossoNumero(t));
        } catch (const boleto::EZUDaBoleto&) {
            // a number the layout cannot write is only compared as kept
        }
        return formas;
    };
    return c;
}

QStringList liquidacoesSemValor(const ArquivoRetorno& arquivo)
{
    QStringList documentos;
    for (const LinhaRetorno& l : arquivo.linhas)
        if (l.id_contas_receber && l.ocorrencia == QLatin1String("06") && !l.valorInvalido && l.valor.isZero())
            documentos << l.documento;
    return documentos;
}

namespace {

// A settlement below what the title asks (above 0,00, which is asked apart).
bool abaixoDoValor(const LinhaRetorno& l, const detalhe::Linha& titulo)
{
    const auto valor = Decimal::tryParse(titulo.value(QStringLiteral("valor")));
    return l.ocorrencia == QLatin1String("06") && !l.valorInvalido && l.valor.sign() > 0 && valor && l.valor < *valor;
}

} // namespace

QStringList liquidacoesAbaixoDoValor(Connection& conexao, const ArquivoRetorno& arquivo)
{
    QStringList r;
    for (const LinhaRetorno& l : arquivo.linhas) {
        if (!l.id_contas_receber || l.ocorrencia != QLatin1String("06"))
            continue;
        const auto t = linha(conexao, QStringLiteral("select titulo, valor from contas_receber where id_contas_receber= :id"),
                             parametros({{"id", l.id_contas_receber}}));
        if (t && abaixoDoValor(l, *t))
            r << QStringLiteral("%1 (%2 de %3)")
                     .arg(t->value(QStringLiteral("titulo")).trimmed(), l.valor.format(u"#,##0.00"),
                          Decimal::tryParse(t->value(QStringLiteral("valor")))->format(u"#,##0.00"));
    }
    return r;
}

namespace {

// One line of the file as the list shows it, its title looked up; none for the header and lines without an occurrence.
std::optional<LinhaRetorno> linhaRetorno(Connection& conexao, const QString& l)
{
    if (l.startsWith(QLatin1String("02RETORNO01COBRANCA")))
        return std::nullopt;
    const QString codigo = coluna(l, 109, 2);
    if (codigo.trimmed().isEmpty())
        return std::nullopt;
    LinhaRetorno r;
    r.ocorrencia = codigo.trimmed();
    r.numeroDocumento = coluna(l, 117, 10).trimmed();
    bool numero = false;
    const int id = r.numeroDocumento.toInt(&numero);
    std::optional<Linha> t;
    if (!r.numeroDocumento.isEmpty() && r.numeroDocumento != QLatin1String("0000000000") && numero)
        t = linha(conexao,
                  QStringLiteral("select cr.id_contas_receber, cr.titulo, cr.data_vencimento, cr.data_emissao, c.nome"
                                 " from contas_receber as cr left join clientes as c on c.id_cliente=cr.id_cliente"
                                 " where cr.id_contas_receber= :id_contas_receber"),
                  parametros({{"id_contas_receber", id}}));
    if (t) {
        r.id_contas_receber = t->value(QStringLiteral("id_contas_receber")).toInt();
        r.cliente = t->value(QStringLiteral("nome"));
        r.documento = t->value(QStringLiteral("titulo"));
        r.vencimento = QDate::fromString(t->value(QStringLiteral("data_vencimento")), Qt::ISODate);
        r.emissao = QDate::fromString(t->value(QStringLiteral("data_emissao")), Qt::ISODate);
        const auto valor = valorRetorno(l);
        r.valor = valor.value_or(Decimal());
        r.valorInvalido = !valor;
        r.data_pagamento = dataRetorno(coluna(l, 111, 6));
    } else {
        r.documento = r.numeroDocumento;
    }
    r.retorno = TDMFinanceiro::descricao_ocorrencia_retorno(r.ocorrencia);
    if (r.retorno != QLatin1String("Entrada aceita"))
        r.motivo = TDMFinanceiro::descricao_rejeicao_retorno(coluna(l, 383, 2).trimmed());
    // Only a settlement takes the line's value: there a value that is no number refuses the line.
    if (r.valorInvalido && r.ocorrencia == QLatin1String("06"))
        r.motivo = kRetornoValorInvalido;
    return r;
}

} // namespace

ArquivoRetorno leRetorno(Connection& conexao, const QString& nome, const QByteArray& conteudo)
{
    ArquivoRetorno a;
    a.nome = nome;
    a.conteudo = conteudo;
    a.hash = QString::fromLatin1(QCryptographicHash::hash(conteudo, QCryptographicHash::Sha256).toHex());
    // A line at a time from the file, never the whole text at once.
    QByteArray copia = conteudo;
    QBuffer origem(&copia);
    origem.open(QIODevice::ReadOnly);
    QByteArray primeira = origem.peek(1024);
    primeira = primeira.left(primeira.indexOf('\n') < 0 ? primeira.size() : primeira.indexOf('\n'));
    if (layout240(QString::fromLatin1(primeira).remove(QLatin1Char('\r')))) {
        a.erro = kRetorno240;
        return a;
    }
    boleto::LinhasRetorno registros(origem, 400);
    try {
        while (registros.proxima())
            if (auto l = linhaRetorno(conexao, registros.texto()))
                a.linhas << *l;
    } catch (const boleto::EZUDaBoleto& e) {
        // a line cut short or longer by data: nothing of the file is listed
        a.linhas.clear();
        a.erro = e.message();
    }
    return a;
}


QList<CaixaAberto> caixasAbertos(Connection& conexao, const QDate& data)
{
    QList<CaixaAberto> r;
    for (const Linha& l : linhas(conexao,
                                 QStringLiteral("select num_caixa, id_usuario, nome, data,hora_abertura from caixa"
                                                " left join usuarios as u on u.idusuario=caixa.id_usuario"
                                                " where hora_abertura is not null and hora_fechamento is null"
                                                " and data= :data order by num_caixa"),
                                 parametros({{"data", data}})))
        r << CaixaAberto{l.value(QStringLiteral("num_caixa")).toInt(), l.value(QStringLiteral("id_usuario")).toInt(),
                         l.value(QStringLiteral("nome")), l.value(QStringLiteral("hora_abertura")).left(5)};
    return r;
}

bool liquidacaoGeraCaixa(Connection& conexao)
{
    const Linha e = linha(conexao, QStringLiteral("select liquidacao_gera_caixa from empresa limit 1")).value_or(Linha());
    return e.value(QStringLiteral("liquidacao_gera_caixa")) == QLatin1String("SIM");
}

bool retornoJaProcessado(Connection& conexao, const QString& hash)
{
    return linha(conexao, QStringLiteral("select 1 from boletos_log where hash_arquivo= :hash"),
                 parametros({{"hash", hash}}))
        .has_value();
}

ResultadoRetorno processaRetorno(Connection& conexao, const ArquivoRetorno& arquivo, const ConferenciaRetorno& conferencia,
                                 const OpcoesRetorno& opcoes)
{
    ResultadoRetorno res;
    if (!arquivo.erro.isEmpty()) {
        res.situacao = SituacaoRetorno::OutraConta;
        res.mensagem = arquivo.erro;
        return res;
    }
    if (!conferencia.erro.isEmpty()) {
        res.situacao = SituacaoRetorno::OutraConta;
        res.mensagem = conferencia.erro;
        return res;
    }
    if (retornoJaProcessado(conexao, arquivo.hash)) {
        res.situacao = SituacaoRetorno::JaProcessado;
        return res;
    }
    const bool geraCaixa = liquidacaoGeraCaixa(conexao);
    if (geraCaixa && !opcoes.num_caixa) {
        res.situacao = SituacaoRetorno::CaixaFechado;
        return res;
    }
    const Linha modalidade = linha(conexao, QStringLiteral("select codigo, caixa from modalidadepag where codigo= :codigo"),
                                   parametros({{"codigo", opcoes.id_modalidade}}))
                                 .value_or(Linha());
    const bool lancaCaixa = geraCaixa && modalidade.value(QStringLiteral("caixa")) == QLatin1String("SIM");

    platform::db::Transaction tx(conexao);
    // The log row first, so the changes can name it; its unique hash also stops a second
    // workstation processing the same file at the same time.
    const auto log = linha(conexao,
                           QStringLiteral("insert into boletos_log (data, hora, usuario, obs, status, tipo, arquivo,"
                                          " nome_arquivo, hash_arquivo) values (current_date, localtime(0), :usuario, '', '',"
                                          " 'RETORNO', :arquivo, :nome, :hash) on conflict (hash_arquivo) do nothing"
                                          " returning id_boleto_log"),
                           parametros({{"usuario", opcoes.usuario.left(40)},
                                       {"arquivo", QString::fromLatin1(arquivo.conteudo)},
                                       {"nome", arquivo.nome.left(60)},
                                       {"hash", arquivo.hash}}));
    if (!log) {
        tx.rollback();
        res.situacao = SituacaoRetorno::JaProcessado;
        return res;
    }
    res.id_boleto_log = log->value(QStringLiteral("id_boleto_log")).toInt();

    for (const LinhaRetorno& l : arquivo.linhas) {
        const QString id = l.id_contas_receber ? QString::number(l.id_contas_receber) : l.numeroDocumento;
        conexao.execSql(QStringLiteral("savepoint linha_retorno"));
        try {
            const auto t = l.id_contas_receber
                               ? linha(conexao,
                                       QStringLiteral("select * from contas_receber where id_contas_receber= :id for update"),
                                       parametros({{"id", l.id_contas_receber}}))
                               : std::nullopt;
            if (!t) {
                res.relatorio << QStringLiteral("id_contas_receber ") + id + QStringLiteral(" não encontrado");
                conexao.execSql(QStringLiteral("release savepoint linha_retorno"));
                continue;
            }
            const QString titulo = t->value(QStringLiteral("titulo"));
            // A line of another account, or that names another nosso número, changes nothing.
            if (t->value(QStringLiteral("id_banco")).toInt() != conferencia.id_banco
                || !conferencia.confere(l.numeroDocumento, t->value(QStringLiteral("numero_no_banco")))) {
                res.relatorio << QStringLiteral("Titulo ") + titulo
                                     + QStringLiteral(": banco ou nosso número do retorno não conferem; não alterado");
                conexao.execSql(QStringLiteral("release savepoint linha_retorno"));
                continue;
            }
            const auto pago = Decimal::tryParse(t->value(QStringLiteral("valor_pago")));
            if (pago && pago->sign() > 0) {
                if (opcoes.registraLog)
                    opcoes.registraLog(QStringLiteral("RETORNO BOLETO"),
                                       QStringLiteral("Duplicidade de pagamento no titulo ") + titulo);
                res.pagos << QStringLiteral("Titulo ") + titulo + QStringLiteral("já foi pago");
                conexao.execSql(QStringLiteral("release savepoint linha_retorno"));
                continue;
            }
            if (l.valorInvalido && l.ocorrencia == QLatin1String("06")) {
                res.relatorio << QStringLiteral("Titulo ") + titulo + QStringLiteral(": ") + kRetornoValorInvalido;
                conexao.execSql(QStringLiteral("release savepoint linha_retorno"));
                continue;
            }
            if (l.ocorrencia == QLatin1String("06") && l.valor.isZero() && !opcoes.liquidaValorZero) {
                res.relatorio << QStringLiteral("Titulo ") + titulo
                                     + QStringLiteral(": liquidação de 0,00 não confirmada; não alterado");
                conexao.execSql(QStringLiteral("release savepoint linha_retorno"));
                continue;
            }
            if (abaixoDoValor(l, *t) && !opcoes.liquidaValorMenor) {
                res.relatorio << QStringLiteral("Titulo ") + titulo
                                     + QStringLiteral(": liquidação de %1, abaixo do valor do título (%2), não confirmada; não alterado")
                                           .arg(l.valor.format(u"#,##0.00"),
                                                Decimal::tryParse(t->value(QStringLiteral("valor")))->format(u"#,##0.00"));
                conexao.execSql(QStringLiteral("release savepoint linha_retorno"));
                continue;
            }
            QString boleto;
            bool liquida = false;
            if (l.ocorrencia == QLatin1String("02"))
                boleto = QStringLiteral("ACEITO");
            else if (l.ocorrencia == QLatin1String("03"))
                boleto = QStringLiteral("REJEITADO");
            else if (l.ocorrencia == QLatin1String("06")) {
                boleto = QStringLiteral("PAGO");
                liquida = true;
            } else if (l.ocorrencia == QLatin1String("10"))
                boleto = QStringLiteral("BAIXADO");
            if (boleto.isEmpty()) {
                conexao.execSql(QStringLiteral("release savepoint linha_retorno"));
                continue;
            }
            const auto depois = linha(
                conexao,
                liquida ? QStringLiteral("update contas_receber set boleto= :boleto, valor_pago= :valor, data_pagamento= :pagamento,"
                                         " data_liquidacao= current_date where id_contas_receber= :id"
                                         " returning boleto, valor_pago, data_pagamento, data_liquidacao")
                        : QStringLiteral("update contas_receber set boleto= :boleto where id_contas_receber= :id"
                                         " returning boleto, valor_pago, data_pagamento, data_liquidacao"),
                liquida ? parametros({{"boleto", boleto},
                                      {"valor", l.valor.toString()},
                                      {"pagamento", l.data_pagamento.isValid() ? QVariant(l.data_pagamento) : QVariant()},
                                      {"id", l.id_contas_receber}})
                        : parametros({{"boleto", boleto}, {"id", l.id_contas_receber}}));
            QVariant idCaixa;
            if (liquida && lancaCaixa) {
                liquidacao::LancamentoCaixa lc;
                lc.tipoRegistro = QStringLiteral("RECEBIMENTO");
                lc.idContasReceber = l.id_contas_receber;
                lc.operacao = QStringLiteral("+");
                lc.numCaixa = *opcoes.num_caixa;
                lc.idCliente = t->value(QStringLiteral("id_cliente")).toInt();
                lc.dataDoServidor = true;
                lc.idUsuario = opcoes.id_usuario;
                lc.total = l.valor.toString();
                lc.totalRecebido = l.valor.toString();
                lc.pagamentos.append({modalidade.value(QStringLiteral("codigo")).toInt(), l.valor.toString()});
                idCaixa = opcoes.caixa->lanca(conexao, lc);
            }
            conexao.execSql(
                QStringLiteral("insert into boletos_retorno_aplicado (id_boleto_log, id_contas_receber, boleto_antes,"
                               " valor_pago_antes, data_pagamento_antes, data_liquidacao_antes, boleto_depois, valor_pago_depois,"
                               " data_pagamento_depois, data_liquidacao_depois, id_caixa) values (:log, :id, :b0, :v0, :p0, :l0,"
                               " :b1, :v1, :p1, :l1, :caixa)"),
                parametros({{"log", res.id_boleto_log},
                            {"id", l.id_contas_receber},
                            {"b0", nulo(t->value(QStringLiteral("boleto")))},
                            {"v0", nulo(t->value(QStringLiteral("valor_pago")))},
                            {"p0", nulo(t->value(QStringLiteral("data_pagamento")))},
                            {"l0", nulo(t->value(QStringLiteral("data_liquidacao")))},
                            {"b1", nulo(depois->value(QStringLiteral("boleto")))},
                            {"v1", nulo(depois->value(QStringLiteral("valor_pago")))},
                            {"p1", nulo(depois->value(QStringLiteral("data_pagamento")))},
                            {"l1", nulo(depois->value(QStringLiteral("data_liquidacao")))},
                            {"caixa", idCaixa}}));
            conexao.execSql(QStringLiteral("release savepoint linha_retorno"));
        } catch (const platform::db::DbError&) {
            conexao.execSql(QStringLiteral("rollback to savepoint linha_retorno"));
            res.relatorio << QStringLiteral("Erro no registro (id_contas_receber) ") + id;
        }
    }
    tx.commit();
    return res;
}

ResultadoDesfazer desfazRetorno(Connection& conexao, const QString& hash, liquidacao::LancamentosCaixa& lancamentos)
{
    ResultadoDesfazer res;
    platform::db::Transaction tx(conexao);
    const auto log = linha(conexao,
                           QStringLiteral("select id_boleto_log from boletos_log where hash_arquivo= :hash and tipo='RETORNO'"
                                          " for update"),
                           parametros({{"hash", hash}}));
    if (!log) {
        res.situacao = SituacaoDesfazer::NaoProcessado;
        res.mensagem = QStringLiteral("Este arquivo não deu entrada");
        return res;
    }
    const int idLog = log->value(QStringLiteral("id_boleto_log")).toInt();
    const QList<Linha> aplicados = linhas(
        conexao,
        QStringLiteral("select a.*, cr.titulo, cr.boleto, cr.valor_pago, cr.data_pagamento, cr.data_liquidacao, cx.data as data_caixa"
                       " from boletos_retorno_aplicado as a"
                       " join contas_receber as cr on cr.id_contas_receber=a.id_contas_receber"
                       " left join caixa as cx on cx.id_caixa=a.id_caixa"
                       " where a.id_boleto_log= :log order by a.id_boleto_retorno_aplicado desc for update of cr"),
        parametros({{"log", idLog}}));
    for (const Linha& a : aplicados) {
        const auto igual = [&a](const char* atual, const char* depois) {
            return a.value(QString::fromLatin1(atual)) == a.value(QString::fromLatin1(depois));
        };
        const auto valorIgual = [&a] {
            const auto x = Decimal::tryParse(a.value(QStringLiteral("valor_pago")));
            const auto y = Decimal::tryParse(a.value(QStringLiteral("valor_pago_depois")));
            return (!x && !y) || (x && y && *x == *y);
        };
        if (!igual("boleto", "boleto_depois") || !valorIgual() || !igual("data_pagamento", "data_pagamento_depois")
            || !igual("data_liquidacao", "data_liquidacao_depois")) {
            res.situacao = SituacaoDesfazer::TituloAlterado;
            res.mensagem = QStringLiteral("O título ") + a.value(QStringLiteral("titulo"))
                           + QStringLiteral(" foi alterado depois do processamento do arquivo; nada foi desfeito");
            return res;
        }
        if (!a.value(QStringLiteral("id_caixa")).isEmpty()) {
            const QDate dia = QDate::fromString(a.value(QStringLiteral("data_caixa")), Qt::ISODate);
            if (!dia.isValid() || caixasAbertos(conexao, dia).isEmpty()) {
                res.situacao = SituacaoDesfazer::CaixaFechado;
                res.mensagem = QStringLiteral("Nã0 é possível desfazer um arquivo de um caixa que já tenha sido fechado");
                return res;
            }
        }
    }
    for (const Linha& a : aplicados) {
        conexao.execSql(QStringLiteral("update contas_receber set boleto= :b, valor_pago= :v, data_pagamento= :p,"
                                       " data_liquidacao= :l where id_contas_receber= :id"),
                        parametros({{"b", nulo(a.value(QStringLiteral("boleto_antes")))},
                                    {"v", nulo(a.value(QStringLiteral("valor_pago_antes")))},
                                    {"p", nulo(a.value(QStringLiteral("data_pagamento_antes")))},
                                    {"l", nulo(a.value(QStringLiteral("data_liquidacao_antes")))},
                                    {"id", a.value(QStringLiteral("id_contas_receber")).toInt()}}));
        const QString caixa = a.value(QStringLiteral("id_caixa"));
        if (!caixa.isEmpty()) {
            lancamentos.apaga(conexao, caixa.toInt());
        }
    }
    conexao.execSql(QStringLiteral("delete from boletos_retorno_aplicado where id_boleto_log= :log"),
                    parametros({{"log", idLog}}));
    conexao.execSql(QStringLiteral("delete from boletos_log where id_boleto_log= :log"), parametros({{"log", idLog}}));
    tx.commit();
    return res;
}

} // namespace kiv::finance::cobranca
