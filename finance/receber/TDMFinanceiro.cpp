/*
 * Prepares, numbers, registers and e-mails boletos through one shared boleto component.
 * configura_boleto loads the bank and company rows into the component and keeps the bank row in
 * m_banco; gera_boleto then builds a title's boleto with the rules in m_banco and, for an API
 * bank, hands it to the registration step. So the bank must be configured before a boleto is
 * generated, and a new configuration replaces the previous one for whoever shares the module.
 * envia_boleto_email runs both in that order for the title's own bank, without registering.
 */
#include "finance/receber/TDMFinanceiro.h"

#include "finance/receber/BoletoBanco.h"

#include "finance/boleto/EZUDaBoleto.h"
#include "finance/boleto/ws/TBoletoW_Cresol.h"
#include "fiscal/base/DFeEnums.h"
#include "platform/crypto/SecretProtector.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/decimal/Decimal.h"
#include "platform/db/RowValues.h"
#include "platform/text/Digits.h"
#include "shell/RelogioEmpresa.h"

#include <QSysInfo>

namespace kiv::finance::receber {

using fiscal::TSSLHttpLib;
using platform::Decimal;
using platform::db::Connection;
using platform::db::Params;
using platform::db::Repeat;
using platform::db::rowDecimal;

namespace {

using Linha = QHash<QString, QString>;

// The first row as column name to text, or nullopt when the query finds none, so the caller
// decides whether a missing row is an error. `origem` names the calling routine.
std::optional<Linha> primeira(Connection& c, const QString& sql, const Params& p, const QString& origem)
{
    const auto linhas = platform::db::textRows(c.exec(sql, p, Repeat::IfSafe, origem));
    if (linhas.isEmpty())
        return std::nullopt;
    return linhas.first();
}

// The same for a statement with a single named parameter.
std::optional<Linha> primeira(Connection& c, const QString& sql, const QString& nome, const QVariant& valor,
                              const QString& origem)
{
    Params p;
    p.add(nome).setValue(valor);
    return primeira(c, sql, p, origem);
}

// The company's row. Without one the result is an empty hash, whose look-ups give empty strings,
// so callers need no check of their own.
Linha empresa(Connection& c, const QString& origem)
{
    return primeira(c, QStringLiteral("select * from empresa limit 1"), Params(), origem).value_or(Linha());
}

// Maps a stored name to its enum value by exact, case-sensitive comparison. A blank or unlisted
// text quietly becomes `outro`, so a new enum value must be added to the caller's table or it will
// read as the fallback.
template <typename E, size_t N>
E escolhe(const QString& texto, const std::array<std::pair<const char*, E>, N>& nomes, E outro)
{
    for (const auto& [nome, valor] : nomes)
        if (texto == QLatin1String(nome))
            return valor;
    return outro;
}

// A blank or unknown name gives OpenSSL, the same library the constructor starts with.
TSSLHttpLib bibliotecaSsl(const QString& nome)
{
    static constexpr std::array<std::pair<const char*, TSSLHttpLib>, 5> kNomes{{
        {"httpNone", TSSLHttpLib::httpNone},
        {"httpWinINet", TSSLHttpLib::httpWinINet},
        {"httpWinHttp", TSSLHttpLib::httpWinHttp},
        {"httpOpenSSL", TSSLHttpLib::httpOpenSSL},
        {"httpIndy", TSSLHttpLib::httpIndy},
    }};
    return escolhe(nome, kNomes, TSSLHttpLib::httpOpenSSL);
}

// The title joined with its customer. The left join keeps a title whose customer row is missing.
// It raises when the title does not exist, so callers can use the row without testing it.
Linha carregaTitulo(Connection& c, int id)
{
    auto t = primeira(c,
                      QStringLiteral("select cr.*, c.nome, c.cgc, c.cpf, c.endereco, c.numero, c.bairro, c.cidade,"
                                     " c.uf, c.cep from contas_receber as cr"
                                     " left join clientes as c on cr.id_cliente=c.id_cliente"
                                     " where cr.id_contas_receber= :id_contas_receber"),
                      QStringLiteral("id_contas_receber"), id, QStringLiteral("gera_boleto"));
    if (!t)
        throw boleto::EZUDaBoleto(QStringLiteral("Título não encontrado"));
    return *t;
}

// The payer, values and dates shared by the registered and the e-mailed boleto.
void preencheBoleto(boleto::TZUDaTitulo& b, const Linha& t, const Linha& banco, const QDateTime& agora)
{
    // The due date is the base of the interest date and of the protest date further down.
    const QDate vencimento = QDate::fromString(t.value(QStringLiteral("data_vencimento")), Qt::ISODate);
    b.setVencimento(vencimento);
    b.DataDocumento = agora.date();
    b.DataProcessamento = agora;
    b.setCarteira(banco.value(QStringLiteral("carteira")));
    b.setNossoNumero(t.value(QStringLiteral("numero_no_banco")));
    b.Aceite = boleto::TZUDaAceiteTitulo::atNao;
    const Decimal valor = rowDecimal(t, QStringLiteral("valor"));
    // The face value carries the bank charge: a title of 100.00 with a charge of 2.50 goes out as
    // 102.50. gera_boleto works out the daily interest on the title's value alone, without the
    // charge.
    b.setValorDocumento(valor + rowDecimal(t, QStringLiteral("despesa_bancaria")));
    preencheSacado(b.Sacado, t);
    // The payment place is the bank account's own text, not the payer's postal code.
    b.LocalPagamento = banco.value(QStringLiteral("local"));
    b.PercentualMulta = rowDecimal(banco, QStringLiteral("multa"));
    b.ValorAbatimento = Decimal();
    b.ValorDesconto = Decimal();
    b.DataMoraJuros = vencimento;
    // Blank text converts to 0, so an account without protest days leaves the protest date unset.
    // With 5 days, a title due on the 10th gets the 15th.
    const int protesto = banco.value(QStringLiteral("dias_protesto")).toInt();
    if (protesto > 0)
        b.setDataProtesto(vencimento.addDays(protesto));
}

} // namespace

// Fills the payer field by field; a column the row lacks becomes an empty string.
void preencheSacado(boleto::TZUDaSacado& s, const QHash<QString, QString>& t)
{
    s.NomeSacado = t.value(QStringLiteral("nome"));
    // The cgc decides the kind of payer: when it holds digits the payer is a company and the cpf
    // is ignored, even if both are filled in. Otherwise the payer is a person identified by the
    // cpf.
    const QString cgc = platform::digitsOf(t.value(QStringLiteral("cgc")));
    s.Pessoa = cgc.isEmpty() ? boleto::TZUDaPessoa::pFisica : boleto::TZUDaPessoa::pJuridica;
    s.CNPJCPF = cgc.isEmpty() ? platform::digitsOf(t.value(QStringLiteral("cpf"))) : cgc;
    s.Logradouro = t.value(QStringLiteral("endereco"));
    s.Numero = t.value(QStringLiteral("numero"));
    s.Bairro = t.value(QStringLiteral("bairro"));
    s.Cidade = t.value(QStringLiteral("cidade"));
    s.UF = t.value(QStringLiteral("uf"));
    s.CEP = t.value(QStringLiteral("cep"));
}

// Sets the values that do not depend on a bank, plus starting values for some that do.
// configura_boleto later overwrites the distribution, the SSL library and the web service version
// from the bank row.
TDMFinanceiro::TDMFinanceiro(Connection& conexao, const platform::crypto::SecretProtector* segredos)
    : m_conexao(conexao), m_segredos(segredos)
{
    // Ties the printer to the component. Printing is asked of ZUDaBoleto1 while preview and file
    // name are set on ZUDaBoletoFCFR1, so the two must belong together.
    ZUDaBoleto1.setZUDaBoletoFC(&ZUDaBoletoFCFR1);
    ZUDaBoleto1.Banco().setTamanhoMaximoNossoNum(10);
    ZUDaBoleto1.Cedente().TipoInscricao = boleto::TZUDaPessoa::pJuridica;
    ZUDaBoleto1.Cedente().IdentDistribuicao = boleto::TZUDaIdentDistribuicao::tbBancoDistribui;
    ZUDaBoleto1.NumeroArquivo = 0;
    ZUDaBoleto1.Configuracoes().Arquivos.NomeArquivoLog = QStringLiteral("log_boleto");
    auto& ws = ZUDaBoleto1.Configuracoes().WebService;
    ws.setSSLHttpLib(TSSLHttpLib::httpOpenSSL);
    ws.Ambiente = boleto::TTipoAmbienteWS::tawsHomologacao;
    ws.Operacao = boleto::TOperacao::tpInclui;
    ws.VersaoDF = QStringLiteral("1.2");
    ZUDaBoletoFCFR1.ModoThread = false;
    ZUDaBoletoFCFR1.IncorporarBackgroundPdf = false;
    ZUDaBoletoFCFR1.IncorporarFontesPdf = true;  // the PDF keeps its text, the digitable line with it
    // The send is a replaceable function, so a caller can put another one in place of the
    // component's own web service call.
    enviaBanco = [](boleto::TZUDaBoleto& b) { b.Enviar(); };
    // The host name is cut to its first 60 characters.
    estacao = QSysInfo::machineHostName().left(60);
}

// Looks the name up in a fixed table and returns cobNenhum when nothing matches. \"BANCOOB\" is
// found, while \"Bancoob\" is not. configura_boleto does not use this table: it asks
// TipoCobrancaDoNome.
boleto::TZUDaTipoCobranca TDMFinanceiro::banco_para_tipo_cobranca(const QString& tipo)
{
    static constexpr std::array<std::pair<const char*, boleto::TZUDaTipoCobranca>, 14> kTipos{{
        {"BANCODOBRASIL", boleto::TZUDaTipoCobranca::cobBancoDoBrasil},
        {"BancoDoNordeste", boleto::TZUDaTipoCobranca::cobBancoDoNordeste},
        {"BancoMercantil", boleto::TZUDaTipoCobranca::cobBancoMercantil},
        {"Bancoob", boleto::TZUDaTipoCobranca::cobBancoob},
        {"Banestes", boleto::TZUDaTipoCobranca::cobBanestes},
        {"Banrisul", boleto::TZUDaTipoCobranca::cobBanrisul},
        {"Bradesco", boleto::TZUDaTipoCobranca::cobBradesco},
        {"BRB", boleto::TZUDaTipoCobranca::cobBRB},
        {"CaixaEconomica", boleto::TZUDaTipoCobranca::cobCaixaEconomica},
        {"CaixaSicob", boleto::TZUDaTipoCobranca::cobCaixaSicob},
        {"HSBC", boleto::TZUDaTipoCobranca::cobHSBC},
        {"Itau", boleto::TZUDaTipoCobranca::cobItau},
        {"Santander", boleto::TZUDaTipoCobranca::cobSantander},
        {"Sicred", boleto::TZUDaTipoCobranca::cobSicred},
    }};
    // The key is upper-cased, the text is not.
    for (const auto& [chave, valor] : kTipos)
        if (tipo == QString::fromLatin1(chave).toUpper())
            return valor;
    // cobNenhum is the answer for an unknown name; nothing is raised here.
    return boleto::TZUDaTipoCobranca::cobNenhum;
}

// The codes are compared as text. An unlisted one is shown with its number, so 99 gives
// \"Ocorrência não identificado Cod 99\".
QString TDMFinanceiro::descricao_ocorrencia_retorno(const QString& codigo)
{
    static const QHash<QString, QString> kTextos{
        {QStringLiteral("02"), QStringLiteral("Entrada aceita")},
        {QStringLiteral("03"), QStringLiteral("Entrada rejeitada")},
        {QStringLiteral("06"), QStringLiteral("Liquidação")},
        {QStringLiteral("10"), QStringLiteral("Baixado")},
        {QStringLiteral("44"), QStringLiteral("Manutenção mensal")},
    };
    return kTextos.value(codigo, QStringLiteral("Ocorrência não identificado Cod ") + codigo);
}

// Text for a rejection code, matched with its leading zero: \"08\" is found, \"8\" falls to the
// generic text.
QString TDMFinanceiro::descricao_rejeicao_retorno(const QString& codigo)
{
    static const QHash<QString, QString> kTextos{
        {QStringLiteral("08"), QStringLiteral("Nosso Número inválido")},
        {QStringLiteral("09"), QStringLiteral("Nosso Número duplicado")},
        {QStringLiteral("17"), QStringLiteral("Data de vencimento anterior à data de emissão")},
        {QStringLiteral("25"), QStringLiteral("Data de emissão posterior à data de processamento")},
        {QStringLiteral("63"), QStringLiteral("Entrada para título já cadastrado")},
    };
    // No code means no rejection, so the text stays empty instead of reading as an unidentified
    // error.
    if (codigo.isEmpty())
        return {};
    return kTextos.value(codigo, QStringLiteral("Erro não identificado - Cod ") + codigo);
}

// Loads a bank account into the shared component. Both rows are read and the bank is checked
// before the first assignment, so a refused bank leaves the earlier configuration whole. Keep new
// checks above the assignment of m_banco.
void TDMFinanceiro::configura_boleto(int idBanco)
{
    const auto banco = primeira(m_conexao, QStringLiteral("select * from bancos where codigo= :id_banco"),
                                QStringLiteral("id_banco"), idBanco, QStringLiteral("configura_boleto"));
    // Any bank the boleto layer offers, by the name the register holds.
    const boleto::TZUDaTipoCobranca tipo =
        banco ? boleto::TipoCobrancaDoNome(banco->value(QStringLiteral("banco"))) : boleto::TZUDaTipoCobranca::cobNenhum;
    // A missing bank row was already turned into cobNenhum, so this one test covers both an
    // unknown id and an unknown bank name. The dereference of `banco` below depends on it.
    if (tipo == boleto::TZUDaTipoCobranca::cobNenhum)
        throw boleto::EZUDaBoleto(QStringLiteral("Banco com erro de configuração, abortando geração"));
    const Linha b = *banco;
    const Linha empresa = receber::empresa(m_conexao, QStringLiteral("configura_boleto"));
    // Opens one protected value. With no protector, or with nothing stored, the result is an empty
    // string and no call is made.
    const auto abre = [this](const QString& guardado) {
        if (!m_segredos || guardado.isEmpty())
            return QString();
        return m_segredos->unprotect(guardado);
    };

    // Kept for gera_boleto, which takes fine, interest, protest and negativation days from it, and
    // for bancoAtual.
    m_banco = b;
    ZUDaBoleto1.Banco().setTipoCobranca(tipo);
    // The beneficiary is put together from two rows: name and address from the company, account
    // data from the bank.
    boleto::TZUDaCedente& c = ZUDaBoleto1.Cedente();
    c.Nome = empresa.value(QStringLiteral("razaosocial"));
    c.setCNPJCPF(empresa.value(QStringLiteral("cnpj")));
    c.Logradouro = empresa.value(QStringLiteral("endereco"));
    c.Cidade = empresa.value(QStringLiteral("cidade"));
    c.UF = empresa.value(QStringLiteral("uf"));
    c.CEP = empresa.value(QStringLiteral("cep"));
    c.FantasiaCedente = empresa.value(QStringLiteral("fantasia"));
    c.NumeroRes = empresa.value(QStringLiteral("numero"));
    c.Complemento = empresa.value(QStringLiteral("complemento"));
    c.Bairro = empresa.value(QStringLiteral("bairro"));
    c.TipoInscricao = boleto::TZUDaPessoa::pJuridica;

    c.CodigoCedente = b.value(QStringLiteral("cedente"));
    c.setAgencia(b.value(QStringLiteral("agencia")));
    c.AgenciaDigito = b.value(QStringLiteral("agencia_digito"));
    c.setConta(b.value(QStringLiteral("conta")));
    c.ContaDigito = b.value(QStringLiteral("conta_digito"));
    c.Convenio = b.value(QStringLiteral("convenio"));
    c.Modalidade = b.value(QStringLiteral("modalidade"));
    c.Operacao = b.value(QStringLiteral("operacao"));
    c.DigitoVerificadorAgenciaConta = b.value(QStringLiteral("agencia_conta_digito"));

    // Only the exact text \"Tradicional\" gives 1; anything else, blank included, gives 2.
    c.TipoDocumento = b.value(QStringLiteral("tipo_dcto")) == QLatin1String("Tradicional") ? 1 : 2;
    // A blank or unknown text means that the customer side distributes, although the constructor
    // starts from the bank distributing.
    c.IdentDistribuicao = b.value(QStringLiteral("tipo_distribuicao")) == QLatin1String("tbBancoDistribui")
                              ? boleto::TZUDaIdentDistribuicao::tbBancoDistribui
                              : boleto::TZUDaIdentDistribuicao::tbClienteDistribui;
    // tbBancoPreEmite is left out of the table on purpose of the look-up: it is the fallback, so
    // its own name and any unlisted one both lead to it.
    static constexpr std::array<std::pair<const char*, boleto::TZUDaResponEmissao>, 4> kResp{{
        {"tbCliEmite", boleto::TZUDaResponEmissao::tbCliEmite},
        {"tbBancoEmite", boleto::TZUDaResponEmissao::tbBancoEmite},
        {"tbBancoReemite", boleto::TZUDaResponEmissao::tbBancoReemite},
        {"tbBancoNaoReemite", boleto::TZUDaResponEmissao::tbBancoNaoReemite},
    }};
    c.ResponEmissao = escolhe(b.value(QStringLiteral("resp_emissao")), kResp, boleto::TZUDaResponEmissao::tbBancoPreEmite);
    static constexpr std::array<std::pair<const char*, boleto::TZUDaCaracTitulo>, 8> kCarac{{
        {"tcSimples", boleto::TZUDaCaracTitulo::tcSimples},
        {"tcVinculada", boleto::TZUDaCaracTitulo::tcVinculada},
        {"tcCaucionada", boleto::TZUDaCaracTitulo::tcCaucionada},
        {"tcDescontada", boleto::TZUDaCaracTitulo::tcDescontada},
        {"tcVendor", boleto::TZUDaCaracTitulo::tcVendor},
        {"tcDireta", boleto::TZUDaCaracTitulo::tcDireta},
        {"tcSimplesRapComReg", boleto::TZUDaCaracTitulo::tcSimplesRapComReg},
        {"tcCaucionadaRapComReg", boleto::TZUDaCaracTitulo::tcCaucionadaRapComReg},
    }};
    // tcDiretaEspecial is the fallback here, reached by its own name, by a blank and by any
    // unlisted text.
    c.CaracTitulo = escolhe(b.value(QStringLiteral("carac_titulo")), kCarac, boleto::TZUDaCaracTitulo::tcDiretaEspecial);
    static constexpr std::array<std::pair<const char*, boleto::TZUDaTipoCarteira>, 2> kCarteira{{
        {"tctSimples", boleto::TZUDaTipoCarteira::tctSimples},
        {"tctRegistrada", boleto::TZUDaTipoCarteira::tctRegistrada},
    }};
    // tctEletronica is chosen in the same way, for any text other than the two in the table.
    c.TipoCarteira = escolhe(b.value(QStringLiteral("tipo_carteira")), kCarteira, boleto::TZUDaTipoCarteira::tctEletronica);

    // The secrets are kept protected in the row and opened only here.
    c.CedenteWS.ClientID = b.value(QStringLiteral("api_clientid"));
    // Only the values passed through `abre` are stored protected; the client id and the scope are
    // used as the row holds them.
    c.CedenteWS.ClientSecret = abre(b.value(QStringLiteral("api_clientsecret")));
    c.CedenteWS.KeyUser = abre(b.value(QStringLiteral("api_keyuser")));
    c.CedenteWS.Scope = b.value(QStringLiteral("api_scope"));
    // The application secret Cresol's token request carries; every account sets it, so no other
    // account's value is left behind.
    boleto::TBoletoW_Cresol::SegredoAplicacao() = abre(b.value(QStringLiteral("api_segredoaplicacao")));

    // The connection settings follow the account too. Each one is assigned even when its column is
    // blank, so a certificate path or password of the previous account does not carry over.
    auto& ws = ZUDaBoleto1.Configuracoes().WebService;
    ws.setSSLHttpLib(bibliotecaSsl(b.value(QStringLiteral("api_ssllib"))));
    ws.setArquivoCRT(b.value(QStringLiteral("api_arquivopencrt")));
    ws.setArquivoKEY(b.value(QStringLiteral("api_arquivokey")));
    // The password is handed over as UTF-8 bytes, not as a QString.
    ws.setSenha(abre(b.value(QStringLiteral("api_senhacertificado"))).toUtf8());
    ws.VersaoDF = b.value(QStringLiteral("api_versaodf"));
    // The timeout is the same for every account; the other settings of this block come from the
    // bank row.
    ws.TimeOut = 60000;
    // Only the exact text \"SIM\" turns this on.
    ws.UseCertificateHTTP = b.value(QStringLiteral("api_http")) == QLatin1String("SIM");

    // The account's remittance layout: CNAB 240 where the account chose it, else 400.
    ZUDaBoleto1.LayoutRemessa = b.value(QStringLiteral("tipo_boleto")).trimmed() == QLatin1String("CNAB_240")
                                    ? boleto::TZUDaLayoutRemessa::c240
                                    : boleto::TZUDaLayoutRemessa::c400;

    ZUDaBoletoFCFR1.FastReportFile = QStringLiteral("dfe\\boleto.fr3");
}

// Builds the title's boleto in the component and, when asked and allowed, registers it. The steps
// are: read the title, empty the list, give the title a document number if it has none, fill the
// boleto, then decide whether the bank must be called. Expects configura_boleto to have run for
// the title's bank.
void TDMFinanceiro::gera_boleto(int idContasReceber, bool somenteImpressao)
{
    // Read before the list is emptied, so an unknown title raises while the previous boleto is
    // still in place.
    Linha t = carregaTitulo(m_conexao, idContasReceber);
    // The list holds one boleto at a time. The e-mail routine relies on this when it takes entry
    // 0.
    ZUDaBoleto1.ListadeBoletos().Clear();
    // The document number is made once and stored; later calls find it and reuse it, so a reprint
    // shows the same number.
    if (t.value(QStringLiteral("boleto_dcto")).isEmpty()) {
        const QString pedido = t.value(QStringLiteral("num_pedido"));
        // With order 1234 and a bank number ending in 567 the document is \"1234-567\". Without an
        // order, or with order \"0\", it is the title's own id, such as \"88\". A bank number
        // shorter than three characters is used whole.
        const QString dcto = !pedido.isEmpty() && pedido != QLatin1String("0")
                                 ? pedido + QLatin1Char('-') + t.value(QStringLiteral("numero_no_banco")).right(3)
                                 : QString::number(idContasReceber);
        Params p;
        p.add(QStringLiteral("id")).setValue(idContasReceber);
        p.add(QStringLiteral("dcto")).setValue(dcto);
        m_conexao.execSql(QStringLiteral("update contas_receber set boleto_dcto= :dcto where id_contas_receber= :id"), p);
        // Read again so that the row in hand carries the number just stored, which is printed
        // further down.
        t = carregaTitulo(m_conexao, idContasReceber);
    }
    // The bank named by the title, which gives wallet, payment place, document kind and the API
    // switch. If that row is missing, these read as blank and the title is not sent.
    const Linha banco = primeira(m_conexao, QStringLiteral("select * from bancos where codigo= :id_banco"),
                                 QStringLiteral("id_banco"), t.value(QStringLiteral("id_banco")).toInt(),
                                 QStringLiteral("gera_boleto"))
                            .value_or(Linha());
    // Fine, interest, protest and negativation follow the bank configura_boleto left.
    Linha regras = m_banco;
    // These two come from the title's bank and replace the configured ones in a copy, so m_banco
    // itself stays as it was loaded.
    regras.insert(QStringLiteral("carteira"), banco.value(QStringLiteral("carteira")));
    regras.insert(QStringLiteral("local"), banco.value(QStringLiteral("local")));

    boleto::TZUDaTitulo& b = ZUDaBoleto1.CriarTituloNaLista();
    // The document's and processing dates are the shop's day by the server's clock, not the workstation's.
    preencheBoleto(b, t, regras, shell::agora_servidor(m_conexao));
    b.NumeroDocumento = t.value(QStringLiteral("boleto_dcto"));
    // The same number goes out in both fields.
    b.SeuNumero = b.NumeroDocumento;
    b.EspecieDoc = banco.value(QStringLiteral("especie_dcto"));
    // The monthly rate becomes an amount per day over a month of 30 days: 3 percent on 1000.00
    // gives 30.00 a month and 1.00 a day. Half cents go to the even digit, so 1 percent on 375.00
    // gives 0.125 and then 0.12.
    b.ValorMoraJuros = (rowDecimal(m_banco, QStringLiteral("juros")) * rowDecimal(t, QStringLiteral("valor")) / 100 / 30)
                           .round(2, platform::RoundingMode::HalfEven);
    // The account's monthly rate goes out as an amount per day; left exempt, the boleto printed no rate and the
    // bank was told there was no interest.
    b.CodigoMoraJuros = boleto::TZUDaCodigoJuros::cjValorDia;
    // Counted from the due date like the protest days; 0 or blank leaves the date unset.
    const int negativacao = m_banco.value(QStringLiteral("dias_negativacao")).toInt();
    if (negativacao > 0)
        b.setDataNegativacao(b.Vencimento().addDays(negativacao));

    // The boleto is complete at this point, so a print-only call can stop here with the list ready
    // for printing.
    if (somenteImpressao)
        return;
    // Other banks do not register through the web service, so their boleto only stays in the list.
    if (banco.value(QStringLiteral("tipo_boleto")) != QLatin1String("API"))
        return;
    // A boleto already accepted or rejected is not sent again.
    const QString status = carregaTitulo(m_conexao, idContasReceber).value(QStringLiteral("boleto"));
    // The status was read afresh just above, since another station may have moved the title on
    // after the first read. A boleto in processing is let through so that an interrupted
    // registration can be settled.
    if (status != QLatin1String("GERADO") && status != kBoletoEmProcessamento)
        return;
    // The component's list keeps the boleto as it was sent, with the bank's answer, for printing.
    executaPassoBanco(m_conexao, *this, idContasReceber, PassoBanco::Registro);
}

// Checks the contact first, so that a customer without an address changes neither the bank
// configuration nor the list. Afterwards the shared component remains set to this title's bank.
void TDMFinanceiro::envia_boleto_email(int idContasReceber)
{
    // With no alert handler set, the text is dropped.
    const auto avisa = [this](const QString& texto) {
        if (alerta)
            alerta(QStringLiteral("Alerta"), texto);
    };
    try {
        const Linha t = carregaTitulo(m_conexao, idContasReceber);
        // The contact with the lowest id in the 'NFE' sector is the one used; later ones are not
        // looked at.
        const auto contato = primeira(m_conexao,
                                      QStringLiteral("select * from clientes_contatos where id_cliente = :id"
                                                     " and setor = 'NFE' order by id_clientes_contatos"),
                                      QStringLiteral("id"), t.value(QStringLiteral("id_cliente")).toInt(),
                                      QStringLiteral("envia_boleto_email"));
        if (!contato || contato->value(QStringLiteral("email")).trimmed().isEmpty()) {
            avisa(QStringLiteral("Cliente sem email cadastrado"));
            return;
        }
        // The customer gets the boleto registered at the bank: the same bank settings and numbers.
        configura_boleto(t.value(QStringLiteral("id_banco")).toInt());
        // True keeps the bank out of it: the boleto is filled from the stored numbers and not
        // registered.
        gera_boleto(idContasReceber, true);
        // Entry 0 exists because gera_boleto has just emptied the list and added this one boleto.
        boleto::TZUDaTitulo& b = ZUDaBoleto1.ListadeBoletos().Objects(0);
        // Each non-empty line of the title's remarks becomes one message line.
        b.Mensagem = t.value(QStringLiteral("obs_boleto")).split(QLatin1Char('\n'), Qt::SkipEmptyParts);

        QStringList corpo{QStringLiteral("Boleto enviada por ")
                          + empresa(m_conexao, QStringLiteral("envia_boleto_email")).value(QStringLiteral("fantasia"))};
        // A title that did not come from an invoice has no id here and gets no invoice line in the
        // body.
        if (!t.value(QStringLiteral("id_nf_saida")).isEmpty()) {
            // The condition on e.status also drops invoices without a sending, so only an
            // authorised invoice returns a number.
            const auto nota = primeira(m_conexao,
                                       QStringLiteral("select e.nnf from nf_saida as n"
                                                      " left join nf_saida_envios as e on n.id_nf_saida=e.id_nf_saida"
                                                      " where n.id_nf_saida= :id and e.status='AUTORIZADA'"),
                                       QStringLiteral("id"), t.value(QStringLiteral("id_nf_saida")).toInt(),
                                       QStringLiteral("envia_boleto_email"));
            if (nota)
                corpo << QStringLiteral("Referente a nota") + nota->value(QStringLiteral("nnf"));
        }
        const QString email = contato->value(QStringLiteral("email")).trimmed();
        ZUDaBoleto1.EnviarEmail(email, QStringLiteral("Boleto da Trevano"), corpo, true, {email.toLower()});
        // Reached only when the send raised nothing, so success and alert do not both appear for a
        // failed send.
        if (mensagem)
            mensagem(QStringLiteral("Boleto enviado com sucesso"));
    } catch (const boleto::EZUDaBoleto& e) {
        // The handlers turn each failure into an alert. The one for std::exception stands last so
        // that it only gets what the two specific types above did not take.
        avisa(e.message());
    } catch (const platform::db::DbError& e) {
        avisa(e.message());
    } catch (const std::exception& e) {
        avisa(QString::fromUtf8(e.what()));
    }
}

} // namespace kiv::finance::receber
