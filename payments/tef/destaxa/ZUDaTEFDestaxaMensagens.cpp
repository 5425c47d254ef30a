/*
 * Turns the message records into key="value" lines and back. Writing starts at AsString, which
 * calls the virtual GravarCampos; each derived level lets its base write first and then adds its
 * own keys to the same list. Reading starts at setAsString, which keeps the whole text in
 * m_recebido, splits it into lines and calls the virtual LerCampos, where the base level clears
 * the record before the fields are filled. Unset values (empty text, -1, an enum's first value)
 * are left out when writing and come back as the same unset values when a key is missing. Values
 * that span lines are cut from m_recebido instead of the line list.
 */
#include "payments/tef/destaxa/ZUDaTEFDestaxaMensagens.h"

#include "payments/tef/TZUDaTEFResp.h"

#include <QRegularExpression>

#include <iterator>

namespace kiv::payments::tef::destaxa {

namespace {

// Wire texts by ordinal; the first value of each table is never written.
const char* const kServico[] = {"", "coletar", "consultar", "executar", "finalizar", "iniciar", "mostrar"};
// The position is the enum's ordinal and the text is the code sent, and the two differ:
// drqTempoLimiteExcedido is ordinal 3 but goes out as "8". Casting the enum to a number would send
// the wrong code.
const char* const kRetornoRequisicao[] = {"", "0", "1", "8", "9"};
// Here the code is the ordinal less one, so drsSucessoComConfirmacao, ordinal 1, is "0", and "0"
// is not the same as no reply code.
const char* const kRetornoResposta[] = {"", "0", "1", "2", "3", "4", "5", "6", "7", "8", "9"};
const char* const kColetaRetorno[] = {"", "0", "1", "5", "8", "9"};
// The last entry, for dctPeriodo, is empty on purpose of the lookups: gravarEnum does not write it
// and lerEnum does not return it, so that type exists only inside the program.
const char* const kColetaTipo[] = {"", "*", "A", "D", "N", "X", ""};
const char* const kBinarioTipo[] = {"", "GIF", "JPEG", "MP3", "MPEG", "PDF", "PNG", "TXT"};
const char* const kFinanciado[] = {"", "Estabelecimento", "Administradora", "A vista"};
const char* const kPagamento[] = {"", "A vista", "Parcelado", "Pre-datado"};
const char* const kTipoCartao[] = {"", "Debito", "Credito"};
// The order has to match TZUDaTEFDestaxaMensagem entry for entry, because both lookups below
// convert between position and enum by a plain cast.
const char* const kMensagem[] = {"",     "CMCE", "LIBA", "OPCS", "PDTA", "PDTC", "PDTL", "PDTN",
                                 "PDTR", "PDTS", "SELC", "SIGE", "TRAA", "TRAC", "WAIT"};

// Produces 19 characters, a length lerData relies on. In Qt formats MM is the month and mm the
// minute, so the letter case matters.
const QString kFormatoData = QStringLiteral("dd/MM/yyyy HH:mm:ss");

// Writes the key's line, in place when the key already has one.
void gravar(QStringList& linhas, const char* chave, const QString& valor)
{
    const QString k = QString::fromLatin1(chave);
    const QString linha = k + QStringLiteral("=\"") + valor + QLatin1Char('"');
    // Only the part before the first '=' is compared, ignoring case. Replacing the line in place
    // lets a derived level override a key its base already wrote, without sending the key twice;
    // the request does so with transacao_data.
    for (QString& l : linhas)
        if (l.section(QLatin1Char('='), 0, 0).compare(k, Qt::CaseInsensitive) == 0) {
            l = linha;
            return;
        }
    linhas << linha;
}

// An empty value writes nothing, so it also leaves an earlier line for the same key untouched
// instead of blanking it.
void gravarTexto(QStringList& l, const char* k, const QString& v)
{
    if (!v.isEmpty())
        gravar(l, k, v);
}

// Zero is a real value here and is sent; only negatives, such as the -1 default, count as unset.
void gravarInteiro(QStringList& l, const char* k, int v)
{
    if (v >= 0)
        gravar(l, k, QString::number(v));
}

// Unlike the integers, a zero amount is treated as unset too, so neither 0 nor the -1 default
// reaches the service.
void gravarDinheiro(QStringList& l, const char* k, const Decimal& v)
{
    if (v > Decimal(0))
        gravar(l, k, v.toFixed(2));
}

// 30/12/1899 is day zero of the OLE date count, so that date and earlier ones are taken as "no
// date", as is an invalid QDateTime.
void gravarData(QStringList& l, const char* k, const QDateTime& v)
{
    if (v.isValid() && v.date() > QDate(1899, 12, 30))
        gravar(l, k, v.toString(kFormatoData));
}

// N comes from the table itself, so the bound follows its size. A negative enum value turns into a
// huge std::size_t and fails i < N, so it is not used as an index.
template <class E, std::size_t N>
void gravarEnum(QStringList& l, const char* k, E v, const char* const (&tabela)[N])
{
    const auto i = static_cast<std::size_t>(v);
    if (i > 0 && i < N && *tabela[i])
        gravar(l, k, QString::fromLatin1(tabela[i]));
}

// Returns the first line whose key matches, ignoring case, and removes all quotes from the value.
// A missing key and an empty value both give an empty string, so callers can't tell them apart.
QString ler(const QStringList& linhas, const char* chave)
{
    const QString k = QString::fromLatin1(chave);
    for (const QString& l : linhas) {
        // Only the first '=' separates key from value, so a="b=c" yields b=c. Lines without '=',
        // such as the later lines of a receipt, are passed over.
        const qsizetype igual = l.indexOf(QLatin1Char('='));
        if (igual >= 0 && l.left(igual).compare(k, Qt::CaseInsensitive) == 0)
            return l.mid(igual + 1).remove(QLatin1Char('"'));
    }
    return {};
}

// A missing key, an empty value and text that isn't a whole number all end as -1, the unset mark
// that gravarInteiro skips.
int lerInteiro(const QStringList& l, const char* k)
{
    bool ok = false;
    const int v = ler(l, k).trimmed().toInt(&ok);
    return ok ? v : -1;
}

// Accepts comma or dot as the decimal mark. Missing or unreadable text gives -1, which
// gravarDinheiro does not send.
Decimal lerDinheiro(const QStringList& l, const char* k)
{
    QString v = ler(l, k).trimmed();
    if (v.isEmpty())
        return Decimal(-1);
    v.replace(QLatin1Char(','), QLatin1Char('.'));
    const qsizetype ultimo = v.lastIndexOf(QLatin1Char('.'));
    // The last separator is the decimal one and those before it are grouping marks to drop:
    // "1.234,56" becomes "1.234.56" and then "1234" + ".56". A single separator counts as decimal,
    // so "10,5" becomes "10.5".
    if (ultimo >= 0)
        v = v.left(ultimo).remove(QLatin1Char('.')) + v.mid(ultimo);
    const std::optional<Decimal> d = Decimal::tryParse(v, QLatin1Char('.'));
    return d ? *d : Decimal(-1);
}

QDateTime lerData(const QStringList& l, const char* k)
{
    QString v = ler(l, k);
    if (v.isEmpty())
        return {};
    // QDateTime::fromString rejects text with anything left over after the format, so "05/03/2024
    // 14:30:00.000" is first cut to its 19 leading characters. Text that still doesn't fit gives
    // an invalid date, which gravarData skips.
    if (v.size() >= 20)
        v = v.left(19);
    return QDateTime::fromString(v, kFormatoData);
}

// The comparison is exact, including letter case. Unknown text gives ordinal 0, the enum's "none"
// value, without reporting an error.
template <class E, std::size_t N>
E lerEnum(const QStringList& l, const char* k, const char* const (&tabela)[N])
{
    const QString v = ler(l, k);
    // The search skips position 0 and empty entries. Without the test for empty text, a missing
    // automacao_coleta_tipo would match the empty last entry of kColetaTipo and be read as
    // dctPeriodo.
    for (std::size_t i = 1; i < N; ++i)
        if (*tabela[i] && v == QLatin1String(tabela[i]))
            return static_cast<E>(i);
    return static_cast<E>(0);
}

// A value that may hold line breaks, read from the whole message: from just past `key="` up
// to the next quote.
QString lerBruto(const QString& mensagem, const char* chave)
{
    // Unlike ler, this search respects letter case and returns the value with its line breaks in
    // it.
    const QString k = QString::fromLatin1(chave);
    const qsizetype i = mensagem.indexOf(k);
    if (i < 0)
        return {};
    // The 2 steps over the equals sign and the opening quote: a 26-character key found at position
    // 100 has its value starting at 128.
    const qsizetype inicio = i + k.size() + 2;
    // Covers a message that ends right after the key, where there is no value to cut out.
    if (inicio > mensagem.size())
        return {};
    // When the closing quote is missing, mid gets a length of -1, which in Qt means everything up
    // to the end.
    const qsizetype fim = mensagem.indexOf(QLatin1Char('"'), inicio);
    return mensagem.mid(inicio, fim < 0 ? -1 : fim - inicio);
}

QStringList linhasDe(const QString& texto)
{
    // The pair \r\n comes first in the alternatives so that it counts as one break; otherwise each
    // CR LF would add an empty line between two real ones.
    static const QRegularExpression quebra(QStringLiteral("\r\n|\n|\r"));
    QStringList l = texto.split(quebra);
    // Text that ends in a break leaves one empty piece at the end of the split. Only that one is
    // dropped, so blank lines inside a receipt are kept.
    if (!l.isEmpty() && l.back().isEmpty())
        l.removeLast();
    return l;
}

} // namespace

// The table is indexed without a range check, so the argument has to be one of the declared enum
// values.
QString codigoMensagem(TZUDaTEFDestaxaMensagem m)
{
    return QString::fromLatin1(kMensagem[static_cast<int>(m)]);
}

// Starts at 1, so the empty code is not looked up; like an unknown code it falls through to
// dmsNenhum. Letter case has to match.
TZUDaTEFDestaxaMensagem mensagemDoCodigo(const QString& codigo)
{
    for (std::size_t i = 1; i < std::size(kMensagem); ++i)
        if (codigo == QLatin1String(kMensagem[i]))
            return static_cast<TZUDaTEFDestaxaMensagem>(i);
    return TZUDaTEFDestaxaMensagem::dmsNenhum;
}

// Sixteen bytes. The tabs between the breaks set it apart from the plain CR LF that ends each line
// of a message; AsString does not append it.
QByteArray terminadorDestaxa()
{
    return QByteArray("\r\n\t\t\r\n\t\t\t\r\n\t\t\r\n\t");
}

// ---- base ----

void TZUDaTEFDestaxaTransacaoClass::Clear()
{
    // The assignment below resets the whole base part, so the two values that must survive are set
    // aside first.
    const int seq = sequencial;
    // setAsString stores the text before LerCampos calls Clear, and lerBruto needs it afterwards.
    // If Clear dropped it, multi-line receipts would shrink to their first line.
    const QString recebido = m_recebido;
    *this = TZUDaTEFDestaxaTransacaoClass();
    sequencial = seq;
    m_recebido = recebido;
}

// The order of these calls is the order of the lines in the message.
void TZUDaTEFDestaxaTransacaoClass::GravarCampos(QStringList& l) const
{
    gravarTexto(l, "versao", versao);
    gravarInteiro(l, "sequencial", sequencial);
    gravarEnum(l, "servico", servico, kServico);
    gravarTexto(l, "aplicacao", aplicacao);
    gravarTexto(l, "mensagem", mensagem);
    gravarTexto(l, "transacao", transacao);
    gravarTexto(l, "transacao_banco", transacao_banco);
    // Latin-1 maps each byte to one character, and AsString converts back the same way, so the
    // binary content goes through the text list byte for byte.
    gravarTexto(l, "transacao_binario", QString::fromLatin1(transacao_binario));
    gravarTexto(l, "transacao_cheque_cmc7", transacao_cheque_cmc7);
    gravarTexto(l, "transacao_cheque_vencimento", transacao_cheque_vencimento);
    gravarTexto(l, "transacao_codigo_barras", transacao_codigo_barras);
    gravarTexto(l, "transacao_concessionaria", transacao_concessionaria);
    gravarData(l, "transacao_data", transacao_data);
    gravarTexto(l, "transacao_informacao", transacao_informacao);
    gravarTexto(l, "transacao_linha_digitavel", transacao_linha_digitavel);
    gravarTexto(l, "transacao_nsu", transacao_nsu);
    gravarTexto(l, "transacao_opcao", transacao_opcao);
    gravarInteiro(l, "transacao_parcela", transacao_parcela);
    gravarDinheiro(l, "transacao_parcela_entrada", transacao_parcela_entrada);
    gravarTexto(l, "transacao_parcela_valor", transacao_parcela_valor);
    gravarTexto(l, "transacao_parcela_vencimento", transacao_parcela_vencimento);
    gravarTexto(l, "transacao_produto", transacao_produto);
    gravarTexto(l, "transacao_rede", transacao_rede);
    gravarTexto(l, "transacao_telefone_ddd", transacao_telefone_ddd);
    gravarTexto(l, "transacao_telefone_numero", transacao_telefone_numero);
    gravarTexto(l, "transacao_timeout", transacao_timeout);
    gravarDinheiro(l, "transacao_valor", transacao_valor);
    gravarDinheiro(l, "transacao_valor_ajuste", transacao_valor_ajuste);
    gravarData(l, "transacao_vencimento", transacao_vencimento);
    gravarEnum(l, "transacao_financiado", transacao_financiado, kFinanciado);
    gravarEnum(l, "transacao_tipo_cartao", transacao_tipo_cartao, kTipoCartao);
    gravarEnum(l, "transacao_pagamento", transacao_pagamento, kPagamento);
    gravarEnum(l, "transacao_binario_tipo", transacao_binario_tipo, kBinarioTipo);
}

void TZUDaTEFDestaxaTransacaoClass::LerCampos(const QStringList& l)
{
    // Clear is virtual, so on a derived record this resets the derived fields too. That is why
    // each derived LerCampos calls its base first: anything read before that call would be wiped.
    Clear();
    versao = ler(l, "versao");
    // Replaces the number Clear has just kept; a message without the key leaves -1 here.
    sequencial = lerInteiro(l, "sequencial");
    servico = lerEnum<TZUDaTEFDestaxaServico>(l, "servico", kServico);
    aplicacao = ler(l, "aplicacao");
    mensagem = ler(l, "mensagem");
    transacao = ler(l, "transacao");
    transacao_banco = ler(l, "transacao_banco");
    transacao_binario = ler(l, "transacao_binario").toLatin1();
    transacao_cheque_cmc7 = ler(l, "transacao_cheque_cmc7");
    transacao_cheque_vencimento = ler(l, "transacao_cheque_vencimento");
    transacao_codigo_barras = ler(l, "transacao_codigo_barras");
    transacao_concessionaria = ler(l, "transacao_concessionaria");
    transacao_data = lerData(l, "transacao_data");
    transacao_informacao = ler(l, "transacao_informacao");
    transacao_linha_digitavel = ler(l, "transacao_linha_digitavel");
    transacao_nsu = ler(l, "transacao_nsu");
    transacao_opcao = ler(l, "transacao_opcao");
    transacao_parcela = lerInteiro(l, "transacao_parcela");
    transacao_parcela_entrada = lerDinheiro(l, "transacao_parcela_entrada");
    transacao_parcela_valor = ler(l, "transacao_parcela_valor");
    transacao_parcela_vencimento = ler(l, "transacao_parcela_vencimento");
    transacao_produto = ler(l, "transacao_produto");
    transacao_rede = ler(l, "transacao_rede");
    transacao_telefone_ddd = ler(l, "transacao_telefone_ddd");
    transacao_telefone_numero = ler(l, "transacao_telefone_numero");
    transacao_timeout = ler(l, "transacao_timeout");
    transacao_valor = lerDinheiro(l, "transacao_valor");
    transacao_valor_ajuste = lerDinheiro(l, "transacao_valor_ajuste");
    transacao_vencimento = lerData(l, "transacao_vencimento");
    transacao_financiado = lerEnum<TZUDaTEFDestaxaFinanciado>(l, "transacao_financiado", kFinanciado);
    transacao_tipo_cartao = lerEnum<TZUDaDestaxaTipoCartao>(l, "transacao_tipo_cartao", kTipoCartao);
    transacao_pagamento = lerEnum<TZUDaTEFDestaxaPagamento>(l, "transacao_pagamento", kPagamento);
    transacao_binario_tipo = lerEnum<TZUDaTEFDestaxaBinarioTipo>(l, "transacao_binario_tipo", kBinarioTipo);
    // Read but not written by GravarCampos, so the value does not appear in AsString.
    ColetaRetornoSequencial = lerInteiro(l, "ColetaRetornoSequencial");
}

QByteArray TZUDaTEFDestaxaTransacaoClass::AsString() const
{
    QStringList l;
    GravarCampos(l);
    QString r;
    for (const QString& linha : l)
        r += linha + QStringLiteral("\r\n");
    // Only Latin-1 characters can be carried in a message; text with others does not come through
    // intact.
    return r.toLatin1();
}

void TZUDaTEFDestaxaTransacaoClass::setAsString(const QByteArray& texto)
{
    if (texto.isEmpty())
        return;
    // Has to come before LerCampos, whose derived versions look up multi-line values in
    // m_recebido.
    m_recebido = QString::fromLatin1(texto);
    LerCampos(linhasDe(m_recebido));
}

// ---- request ----

void TZUDaTEFDestaxaTransacaoRequisicao::Clear()
{
    // Copies just the base part. Assigning a fresh object resets everything, so the base part is
    // put back afterwards and then cleared by its own rules, which keep the sequence number and
    // the received text.
    const TZUDaTEFDestaxaTransacaoClass base = *this;
    *this = TZUDaTEFDestaxaTransacaoRequisicao();
    static_cast<TZUDaTEFDestaxaTransacaoClass&>(*this) = base;
    // The qualified name calls the base version directly. A plain Clear() would dispatch to this
    // same override and recurse without end.
    TZUDaTEFDestaxaTransacaoClass::Clear();
}

void TZUDaTEFDestaxaTransacaoRequisicao::GravarCampos(QStringList& l) const
{
    TZUDaTEFDestaxaTransacaoClass::GravarCampos(l);
    gravarTexto(l, "aplicacao_tela", m_aplicacaoTela);
    gravarTexto(l, "computador_endereco", computador_endereco);
    gravarTexto(l, "computador_nome", computador_nome);
    gravarTexto(l, "estabelecimento", estabelecimento);
    gravarTexto(l, "loja", loja);
    gravarTexto(l, "terminal", terminal);
    gravarTexto(l, "transacao_cartao_nome", transacao_cartao_nome);
    gravarTexto(l, "transacao_cartao_numero", transacao_cartao_numero);
    gravarTexto(l, "transacao_cartao_validade", transacao_cartao_validade);
    gravarTexto(l, "transacao_cnpj_cpf", transacao_cnpj_cpf);
    gravarTexto(l, "transacao_comprovante_email", transacao_comprovante_email);
    gravarTexto(l, "transacao_comprovante_sms", transacao_comprovante_sms);
    gravarTexto(l, "transacao_documento_fiscal", transacao_documento_fiscal);
    gravarTexto(l, "transacao_loja_cnpj_cpf", transacao_loja_cnpj_cpf);
    gravarTexto(l, "transacao_nome", transacao_nome);
    gravarTexto(l, "transacao_processar", transacao_processar);
    gravarTexto(l, "transacao_subadquirente", transacao_subadquirente);
    gravarInteiro(l, "transacao_cartao_codigo_seguranca", transacao_cartao_codigo_seguranca);
    gravarDinheiro(l, "transacao_valor_maximo", transacao_valor_maximo);
    gravarDinheiro(l, "transacao_valor_minimo", transacao_valor_minimo);
    gravarEnum(l, "retorno", retorno, kRetornoRequisicao);
    // Shares its key with the base's transacao_data. A period that is set replaces the date line
    // already written; an empty one leaves the date as it is.
    gravarTexto(l, "transacao_data", transacao_periodo);
    // The key has no transacao_ prefix although the field does, and reading uses the same shorter
    // key. The same goes for coleta_pinpad_formato below.
    gravarTexto(l, "tipo_extrato", transacao_tipo_extrato);
    gravarTexto(l, "coleta_pinpad_formato", transacao_coleta_pinpad_formato);
}

void TZUDaTEFDestaxaTransacaoRequisicao::LerCampos(const QStringList& l)
{
    TZUDaTEFDestaxaTransacaoClass::LerCampos(l);
    // Goes through the setter so that received text is held to the same 32 characters as text set
    // by the program.
    setAplicacao_tela(ler(l, "aplicacao_tela"));
    computador_endereco = ler(l, "computador_endereco");
    computador_nome = ler(l, "computador_nome");
    estabelecimento = ler(l, "estabelecimento");
    loja = ler(l, "loja");
    terminal = ler(l, "terminal");
    transacao_cartao_nome = ler(l, "transacao_cartao_nome");
    transacao_cartao_numero = ler(l, "transacao_cartao_numero");
    transacao_cartao_validade = ler(l, "transacao_cartao_validade");
    transacao_cnpj_cpf = ler(l, "transacao_cnpj_cpf");
    transacao_comprovante_email = ler(l, "transacao_comprovante_email");
    transacao_comprovante_sms = ler(l, "transacao_comprovante_sms");
    transacao_documento_fiscal = ler(l, "transacao_documento_fiscal");
    transacao_loja_cnpj_cpf = ler(l, "transacao_loja_cnpj_cpf");
    transacao_nome = ler(l, "transacao_nome");
    transacao_processar = ler(l, "transacao_processar");
    transacao_subadquirente = ler(l, "transacao_subadquirente");
    transacao_cartao_codigo_seguranca = lerInteiro(l, "transacao_cartao_codigo_seguranca");
    transacao_valor_maximo = lerDinheiro(l, "transacao_valor_maximo");
    transacao_valor_minimo = lerDinheiro(l, "transacao_valor_minimo");
    // transacao_periodo is not filled from a message: a received transacao_data goes to the base's
    // date field, and the period stays empty after the Clear.
    retorno = lerEnum<TZUDaTEFDestaxaRetornoRequisicao>(l, "retorno", kRetornoRequisicao);
    transacao_tipo_extrato = ler(l, "tipo_extrato");
    transacao_coleta_pinpad_formato = ler(l, "coleta_pinpad_formato");
}

// ---- reply ----

void TZUDaTEFDestaxaTransacaoResposta::Clear()
{
    // Same steps as in the request's Clear. The optional state is dropped as well, so temEstado()
    // is false afterwards.
    const TZUDaTEFDestaxaTransacaoClass base = *this;
    *this = TZUDaTEFDestaxaTransacaoResposta();
    static_cast<TZUDaTEFDestaxaTransacaoClass&>(*this) = base;
    TZUDaTEFDestaxaTransacaoClass::Clear();
}

void TZUDaTEFDestaxaTransacaoResposta::GravarCampos(QStringList& l) const
{
    TZUDaTEFDestaxaTransacaoClass::GravarCampos(l);
    gravarDinheiro(l, "transacao_valor_saque", transacao_valor_saque);
    gravarTexto(l, "codigo_bandeira", codigo_bandeira);
    gravarTexto(l, "transacao_autorizacao", transacao_autorizacao);
    gravarTexto(l, "transacao_comprovante_resumido", transacao_comprovante_resumido);
    gravarTexto(l, "transacao_identificacao", transacao_identificacao);
    gravarTexto(l, "transacao_nsu_rede", transacao_nsu_rede);
    gravarTexto(l, "transacao_codigo_vespague", transacao_codigo_vespague);
    gravarTexto(l, "transacao_operadora", transacao_operadora);
    gravarTexto(l, "transacao_payment_id", transacao_payment_id);
    gravarTexto(l, "transacao_rede_cnpj", transacao_rede_cnpj);
    gravarTexto(l, "transacao_subadquirente", transacao_subadquirente);
    gravarTexto(l, "transacao_taxa", transacao_taxa);
    gravarTexto(l, "transacao_cartao_numero", transacao_cartao_numero);
    gravarTexto(l, "transacao_administradora", transacao_administradora);
    gravarTexto(l, "transacao_valor_taxa_embarque", transacao_valor_taxa_embarque);
    gravarTexto(l, "transacao_valor_taxa_servico", transacao_valor_taxa_servico);
    gravarEnum(l, "retorno", retorno, kRetornoResposta);
    // The receipt becomes one quoted value with line breaks inside it, the form that lerBruto
    // takes apart when reading.
    gravarTexto(l, "transacao_comprovante_1via", transacao_comprovante_1via.join(QStringLiteral("\r\n")));
    gravarTexto(l, "transacao_comprovante_2via", transacao_comprovante_2via.join(QStringLiteral("\r\n")));
    // A zero is held back when the record belongs to a numbered collection step: 0 with step 3 is
    // left out, 0 with step -1 is sent, and 5 is sent in both cases.
    if (transacao_resposta >= 0 && (transacao_resposta > 0 || automacao_coleta_sequencial <= 0))
        gravarInteiro(l, "transacao_resposta", transacao_resposta);
    // A state of zero is not sent, so after a round trip it is indistinguishable from no state.
    if (m_estado && m_estado->Value != 0)
        gravar(l, "estado", QString::number(m_estado->Value));
}

void TZUDaTEFDestaxaTransacaoResposta::LerCampos(const QStringList& l)
{
    TZUDaTEFDestaxaTransacaoClass::LerCampos(l);
    transacao_valor_saque = lerDinheiro(l, "transacao_valor_saque");
    codigo_bandeira = ler(l, "codigo_bandeira");
    transacao_autorizacao = ler(l, "transacao_autorizacao");
    transacao_comprovante_resumido = ler(l, "transacao_comprovante_resumido");
    transacao_identificacao = ler(l, "transacao_identificacao");
    transacao_nsu_rede = ler(l, "transacao_nsu_rede");
    transacao_codigo_vespague = ler(l, "transacao_codigo_vespague");
    transacao_operadora = ler(l, "transacao_operadora");
    transacao_payment_id = ler(l, "transacao_payment_id");
    transacao_rede_cnpj = ler(l, "transacao_rede_cnpj");
    transacao_subadquirente = ler(l, "transacao_subadquirente");
    transacao_taxa = ler(l, "transacao_taxa");
    transacao_cartao_numero = ler(l, "transacao_cartao_numero");
    transacao_administradora = ler(l, "transacao_administradora");
    transacao_valor_taxa_embarque = ler(l, "transacao_valor_taxa_embarque");
    transacao_valor_taxa_servico = ler(l, "transacao_valor_taxa_servico");
    retorno = lerEnum<TZUDaTEFDestaxaRetornoResposta>(l, "retorno", kRetornoResposta);
    // Pairs each key with a pointer to its member, so that the loop fills the record itself.
    for (auto [chave, lista] : {std::pair{"transacao_comprovante_1via", &transacao_comprovante_1via},
                                std::pair{"transacao_comprovante_2via", &transacao_comprovante_2via}}) {
        const QString linha = ler(l, chave);
        if (!linha.isEmpty())
            *lista = QStringList{linha};
        // ler sees only the first line of the value. For a receipt of "LOJA" and "TOTAL" it gives
        // one entry, which the raw text then replaces with both. The first result remains when
        // lerBruto finds nothing, for instance because the key came in another letter case.
        const QString bruto = lerBruto(m_recebido, chave);
        if (!bruto.isEmpty())
            *lista = linhasDe(bruto);
    }
    transacao_resposta = lerInteiro(l, "transacao_resposta");
    const QString estadoTexto = ler(l, "estado").trimmed();
    if (!estadoTexto.isEmpty()) {
        bool ok = false;
        const int v = estadoTexto.toInt(&ok);
        // Calling estado() creates the state even when the text is no number, leaving it at 0. The
        // cast keeps the low eight bits, so 257 would be stored as 1.
        estado().Value = ok && v >= 0 ? static_cast<quint8>(v) : 0;
    }
    // Read at this level so that a plain reply also shows whether it carries a collection step;
    // writing the key is left to the collection record.
    automacao_coleta_sequencial = lerInteiro(l, "automacao_coleta_sequencial");
}

// ---- collection step ----

void TZUDaTEFDestaxaAutomacaoColeta::Clear()
{
    // Here the saved part is the whole reply, whose own Clear then does the same for the base
    // below it, so the kept values pass through all three levels.
    const TZUDaTEFDestaxaTransacaoResposta base = *this;
    *this = TZUDaTEFDestaxaAutomacaoColeta();
    static_cast<TZUDaTEFDestaxaTransacaoResposta&>(*this) = base;
    TZUDaTEFDestaxaTransacaoResposta::Clear();
}

void TZUDaTEFDestaxaAutomacaoColeta::GravarCampos(QStringList& l) const
{
    TZUDaTEFDestaxaTransacaoResposta::GravarCampos(l);
    gravarTexto(l, "automacao_coleta_mascara", automacao_coleta_mascara);
    gravarTexto(l, "automacao_coleta_opcao", automacao_coleta_opcao);
    gravarTexto(l, "automacao_coleta_palavra_chave", automacao_coleta_palavra_chave);
    gravarEnum(l, "automacao_coleta_tipo", automacao_coleta_tipo, kColetaTipo);
    gravarTexto(l, "automacao_coleta_informacao", automacao_coleta_informacao);
    gravarTexto(l, "automacao_coleta_mensagem", automacao_coleta_mensagem);
    // The inherited field is written only here; the reply level merely consults it when deciding
    // about transacao_resposta.
    gravarInteiro(l, "automacao_coleta_sequencial", automacao_coleta_sequencial);
    gravarTexto(l, "automacao_coleta_transacao_resposta", automacao_coleta_transacao_resposta);
    gravarInteiro(l, "automacao_coleta_timeout", automacao_coleta_timeout);
    gravarEnum(l, "automacao_coleta_retorno", automacao_coleta_retorno, kColetaRetorno);
    gravarEnum(l, "automacao_coleta_mensagem_tipo", automacao_coleta_mensagem_tipo, kBinarioTipo);
}

void TZUDaTEFDestaxaAutomacaoColeta::LerCampos(const QStringList& l)
{
    TZUDaTEFDestaxaTransacaoResposta::LerCampos(l);
    automacao_coleta_mascara = ler(l, "automacao_coleta_mascara");
    automacao_coleta_opcao = ler(l, "automacao_coleta_opcao");
    automacao_coleta_palavra_chave = ler(l, "automacao_coleta_palavra_chave");
    automacao_coleta_tipo = lerEnum<TZUDaTEFDestaxaColetaTipo>(l, "automacao_coleta_tipo", kColetaTipo);
    const QString linha = ler(l, "automacao_coleta_mensagem");
    const QString bruto = lerBruto(m_recebido, "automacao_coleta_mensagem");
    // Normally the raw text wins, since a prompt or menu may span lines. When it contains QRCODE,
    // the single line is used instead: everything after the '=' with its quotes removed, so an
    // inner quote does not cut the content short.
    const QString escolhido = bruto.contains(QLatin1String("QRCODE")) ? linha : bruto;
    // automacao_coleta_informacao has no counterpart in this method; it is an answer to be sent
    // and stays empty after reading.
    if (!escolhido.isEmpty())
        automacao_coleta_mensagem = escolhido;
    automacao_coleta_transacao_resposta = ler(l, "automacao_coleta_transacao_resposta");
    automacao_coleta_timeout = lerInteiro(l, "automacao_coleta_timeout");
    automacao_coleta_retorno = lerEnum<TZUDaTEFDestaxaColetaRetorno>(l, "automacao_coleta_retorno", kColetaRetorno);
    automacao_coleta_mensagem_tipo =
        lerEnum<TZUDaTEFDestaxaBinarioTipo>(l, "automacao_coleta_mensagem_tipo", kBinarioTipo);
}

// Works on the finished message text, so it applies to both directions. A new field with sensitive
// content needs its key added here, or its value will appear in the log.
QString mensagemParaLog(const QByteArray& mensagem, bool ocultarInformacao)
{
    QStringList linhas = QString::fromLatin1(mensagem).split(QStringLiteral("\r\n"));
    for (QString& l : linhas) {
        const qsizetype igual = l.indexOf(QLatin1Char('='));
        if (igual < 0)
            continue;
        // Trimmed and lowered because ler also accepts keys in any letter case; comparing them as
        // received would let a differently written key pass unmasked.
        const QString chave = l.left(igual).trimmed().toLower();
        const QString valor = l.mid(igual + 1).remove(QLatin1Char('"'));
        if (chave == QLatin1String("transacao_cartao_numero"))
            l = l.left(igual) + QStringLiteral("=\"") + mascararPAN(valor) + QLatin1Char('"');
        else if (chave == QLatin1String("transacao_cartao_validade")
                 || chave == QLatin1String("transacao_cartao_codigo_seguranca")
                 || chave == QLatin1String("transacao_informacao")
                 || (ocultarInformacao && chave == QLatin1String("automacao_coleta_informacao")))
            l = l.left(igual) + QStringLiteral("=\"***\"");
    }
    return linhas.join(QStringLiteral("\r\n"));
}

} // namespace kiv::payments::tef::destaxa
