// The component's INI form: settings and titles in, settings and returned titles out.

#include "EZUDaBoleto.h"
#include "TZUDaBoleto.h"
#include "TZUDaOcorrencias.h"

#include "platform/ini/IniString.h"
#include "platform/text/Digits.h"

#include <QFile>

namespace kiv::finance::boleto {

namespace {

using platform::IniFile;

// Delphi's day 0, which stands for "no date" in the form.
const QDate kDataZero(1899, 12, 30);

// An enumeration from its ordinal; one outside the enumeration gives the fallback.
template <typename E>
E ordinal(int valor, int quantos, E fallback)
{
    // quantos is the number of enumerators, so 3 accepts 0, 1 and 2. An enumeration that grows
    // needs its count raised at the calls, or the new values fall back. Passing the current value
    // as fallback makes a bad ordinal leave the setting alone.
    return valor >= 0 && valor < quantos ? static_cast<E>(valor) : fallback;
}

// Typed reading over the INI. Numbers, flags and dates give the caller's default both when the key
// is missing and when its text cannot be read, so a caller that passes the present value keeps it
// in either case. It holds a reference, and the IniFile must outlive it.
class Leitor {
public:
    explicit Leitor(const IniFile& ini) : m_ini(ini) {}

    // Separates a missing key from an empty one. Callers use it where an empty value should be
    // stored but a missing key should not call the setter.
    [[nodiscard]] bool tem(const QString& sec, const QString& chave) const { return m_ini.valueExists(sec, chave); }
    [[nodiscard]] bool secao(const QString& sec) const { return m_ini.sectionExists(sec); }
    [[nodiscard]] QString texto(const QString& sec, const QString& chave, const QString& padrao = {}) const
    {
        return m_ini.readString(sec, chave, padrao);
    }
    [[nodiscard]] int inteiro(const QString& sec, const QString& chave, int padrao) const
    {
        const auto v = m_ini.value(sec, chave);
        if (!v)
            return padrao;
        bool ok = false;
        // The whole trimmed text must be an integer within range: " 12 " gives 12, while "12a" or
        // an overflowing number gives the default.
        const int n = v->trimmed().toInt(&ok);
        return ok ? n : padrao;
    }
    // Flags are numbers in this form: 0 is false and any other integer is true. A word such as
    // "true" is not a number and gives the default.
    [[nodiscard]] bool booleano(const QString& sec, const QString& chave, bool padrao) const
    {
        const auto v = m_ini.value(sec, chave);
        if (!v)
            return padrao;
        bool ok = false;
        const int n = v->trimmed().toInt(&ok);
        return ok ? n != 0 : padrao;
    }
    // The workstation's number form: "," separates the decimals.
    [[nodiscard]] Currency numero(const QString& sec, const QString& chave, const Currency& padrao) const
    {
        const auto v = m_ini.value(sec, chave);
        if (!v)
            return padrao;
        const auto n = Currency::tryParse(v->trimmed(), QLatin1Char(','));
        return n ? *n : padrao;
    }
    // Tells two cases apart. Text that is not a date gives the default, while 30/12/1899 is an
    // explicit "no date" and gives a null date even when the default is a real one.
    [[nodiscard]] static QDate dataDe(const QString& texto, const QDate& padrao)
    {
        const QDate d = QDate::fromString(texto.trimmed(), QStringLiteral("dd/MM/yyyy"));
        if (!d.isValid())
            return padrao;
        return d == kDataZero ? QDate() : d;
    }
    [[nodiscard]] QDate data(const QString& sec, const QString& chave, const QDate& padrao) const
    {
        const auto v = m_ini.value(sec, chave);
        return v ? dataDe(*v, padrao) : padrao;
    }
    [[nodiscard]] QStringList linhas(const QString& sec, const QString& chave) const
    {
        const QString v = texto(sec, chave);
        // Splitting an empty text would give a list holding one empty string, so that case returns
        // an empty list. "a|b" gives two lines.
        return v.isEmpty() ? QStringList() : v.split(QLatin1Char('|'));
    }

private:
    const IniFile& m_ini;
};

// Drops punctuation and blanks and raises letters to capitals: "12.3a/4-5" becomes "123A45".
// Letters are kept, so this is not the same as taking the digits alone.
QString letrasEDigitos(const QString& s)
{
    QString out;
    for (const QChar c : s)
        if (c.isLetterOrNumber())
            out += c.toUpper();
    return out;
}

// Recognises an unset bank by its display name. The text compared here must match the name the
// bank gives itself, accents included, or the check stops working without notice.
void checaBancoDefinido(const TZUDaBoleto& b)
{
    if (b.Banco().Nome().trimmed() == QStringLiteral("Não definido"))
        throw EZUDaBoleto(QStringLiteral("Banco não definido ou não implementado no ZUDaBoleto!"));
}

// Returns whether the section exists, not whether anything in it changed. Most missing keys keep
// the present value; the registration type and the PIX pair are reset to defaults instead.
bool lerCedente(TZUDaBoleto& b, const Leitor& r)
{
    const QString s = QStringLiteral("CEDENTE");
    if (!r.secao(s))
        return false;
    TZUDaCedente& c = b.Cedente();
    const int tipoPessoa = r.inteiro(s, QStringLiteral("TipoPessoa"), 1);
    // TipoInscricao wins over TipoPessoa, which stands in for it. Any value from 1 up is a company
    // and 0 or less a person; with neither key present the result is a company, whatever was set
    // before.
    const int tipoInscricao = r.inteiro(s, QStringLiteral("TipoInscricao"), tipoPessoa);
    c.TipoInscricao = tipoInscricao >= 1 ? TZUDaPessoa::pJuridica : TZUDaPessoa::pFisica;
    c.Nome = r.texto(s, QStringLiteral("Nome"), c.Nome);
    c.FantasiaCedente = r.texto(s, QStringLiteral("FantasiaCedente"), c.FantasiaCedente);
    if (r.tem(s, QStringLiteral("CNPJCPF")))
        c.setCNPJCPF(r.texto(s, QStringLiteral("CNPJCPF")));
    c.Logradouro = r.texto(s, QStringLiteral("Logradouro"), c.Logradouro);
    c.NumeroRes = r.texto(s, QStringLiteral("Numero"), c.NumeroRes);
    c.Bairro = r.texto(s, QStringLiteral("Bairro"), c.Bairro);
    c.Cidade = r.texto(s, QStringLiteral("Cidade"), c.Cidade);
    c.CEP = r.texto(s, QStringLiteral("CEP"), c.CEP);
    c.Complemento = r.texto(s, QStringLiteral("Complemento"), c.Complemento);
    c.UF = r.texto(s, QStringLiteral("UF"), c.UF);
    c.Telefone = r.texto(s, QStringLiteral("Telefone"), c.Telefone);
    c.CodigoCedente = r.texto(s, QStringLiteral("CodigoCedente"), c.CodigoCedente);
    c.Modalidade = r.texto(s, QStringLiteral("MODALIDADE"), c.Modalidade);
    c.CodigoTransmissao = r.texto(s, QStringLiteral("CODTRANSMISSAO"), c.CodigoTransmissao);
    c.Convenio = r.texto(s, QStringLiteral("CONVENIO"), c.Convenio);
    // The counts 9 and 3 are the sizes of the two enumerations. An ordinal outside them keeps the
    // present value.
    c.CaracTitulo = ordinal(r.inteiro(s, QStringLiteral("CaracTitulo"), int(c.CaracTitulo)), 9, c.CaracTitulo);
    c.TipoCarteira = ordinal(r.inteiro(s, QStringLiteral("TipoCarteira"), int(c.TipoCarteira)), 3, c.TipoCarteira);
    // The form carries the document kind as an ordinal (0 traditional, 1 book-entry); the writer
    // writes it the same way, so a saved setting reads back unchanged.
    if (r.tem(s, QStringLiteral("TipoDocumento"))) {
        // The field counts from 1 and the form from 0, so 0 is stored as 1 and 1 as 2. Any other
        // number leaves the field alone.
        const int v = r.inteiro(s, QStringLiteral("TipoDocumento"), c.TipoDocumento - 1);
        if (v == 0 || v == 1)
            c.TipoDocumento = std::uint8_t(v + 1);
    }
    // The same key is also read from CONTA. That section is read later, so its value prevails when
    // both are present; the writer puts it in CONTA.
    c.DigitoVerificadorAgenciaConta =
        r.texto(s, QStringLiteral("DigitoVerificadorAgenciaConta"), c.DigitoVerificadorAgenciaConta);
    c.IdentDistribuicao =
        ordinal(r.inteiro(s, QStringLiteral("IdentDistribuicao"), int(c.IdentDistribuicao)), 2, c.IdentDistribuicao);
    c.Operacao = r.texto(s, QStringLiteral("Operacao"), c.Operacao);
    c.CodigoFlash = r.texto(s, QStringLiteral("CodigoFlash"), c.CodigoFlash);
    c.IntegradoraBoleto =
        ordinal(r.inteiro(s, QStringLiteral("IntegradoraBoleto"), int(c.IntegradoraBoleto)), 2, c.IntegradoraBoleto);
    // No present value is passed here, so a CEDENTE section without the key empties it.
    c.PIX.Chave = r.texto(s, QStringLiteral("PIX.Chave"));
    // A missing type reads as ordinal 0, whereas a number outside the six kinds gives tchNenhuma.
    c.PIX.TipoChavePIX = ordinal(r.inteiro(s, QStringLiteral("PIX.TipoChavePIX"), 0), 6, payments::pix::TZUDaPIXTipoChave::tchNenhuma);
    // LAYOUTBOL is the printer's: there is no printer component on this component.
    // The writer names it ResponEmissao: a saved setting is read under that name too.
    const int respEmis = r.inteiro(s, QStringLiteral("ResponEmissao"), int(c.ResponEmissao));
    // RespEmis has the last word, then ResponEmissao, then the value already set. Each one serves
    // as the default of the next reading.
    c.ResponEmissao = ordinal(r.inteiro(s, QStringLiteral("RespEmis"), respEmis), 5, c.ResponEmissao);
    return true;
}

// Reads the component's switches, then selects the bank, and only then the settings stored in that
// bank. Throws when no bank is defined after the selection, even if the rest of the section was
// read.
bool lerBanco(TZUDaBoleto& b, const Leitor& r)
{
    const QString s = QStringLiteral("BANCO");
    if (!r.secao(s))
        return false;
    // Pairs each key with the flag it sets, so a further switch needs only a further row.
    const struct {
        const char* chave;
        bool TZUDaBoleto::* campo;
    } chaves[] = {
        {"Homologacao", &TZUDaBoleto::Homologacao},
        {"ImprimirMensagemPadrao", &TZUDaBoleto::ImprimirMensagemPadrao},
        {"LeCedenteRetorno", &TZUDaBoleto::LeCedenteRetorno},
        {"LerNossoNumeroCompleto", &TZUDaBoleto::LerNossoNumeroCompleto},
        {"RemoveAcentosArqRemessa", &TZUDaBoleto::RemoveAcentosArqRemessa},
    };
    for (const auto& k : chaves) {
        const QString chave = QString::fromLatin1(k.chave);
        if (r.tem(s, chave))
            b.*k.campo = r.booleano(s, chave, b.*k.campo);
    }
    if (r.tem(s, QStringLiteral("PrefixArqRemessa")))
        b.PrefixArqRemessa = r.texto(s, QStringLiteral("PrefixArqRemessa"));
    // An empty or missing text keeps the bank's own wording.
    const QString local = r.texto(s, QStringLiteral("LocalPagamento"));
    if (!local.isEmpty())
        b.Banco().setLocalPagamento(local);
    b.Banco().CIP = r.texto(s, QStringLiteral("CIP"), b.Banco().CIP);
    // 0 is the 240-column layout and any other number the 400-column one. The present layout is
    // turned into the same 0 or 1 as default, so an unreadable value changes nothing.
    if (r.tem(s, QStringLiteral("CNAB")))
        b.LayoutRemessa = r.inteiro(s, QStringLiteral("CNAB"), b.LayoutRemessa == TZUDaLayoutRemessa::c240 ? 0 : 1) == 0
                              ? TZUDaLayoutRemessa::c240
                              : TZUDaLayoutRemessa::c400;

    const int numero = r.inteiro(s, QStringLiteral("Numero"), 0);
    const int tipoCobranca = r.inteiro(s, QStringLiteral("TipoCobranca"), 0);
    const int indice = r.inteiro(s, QStringLiteral("IndiceZUDa"), tipoCobranca);
    // The count comes from the enumerator cobBancoAsaas, which has to stay the last one; an index
    // beyond it selects cobNenhum.
    if (indice >= 1)
        b.Banco().setTipoCobranca(ordinal(indice, int(TZUDaTipoCobranca::cobBancoAsaas) + 1, TZUDaTipoCobranca::cobNenhum));
    else if (numero > 0)
        b.Banco().setTipoCobranca(TZUDaBoleto::GetTipoCobranca(numero, QString()));
    // Placed after the selection so that a bank set earlier in code also satisfies it when the
    // section names none.
    checaBancoDefinido(b);

    TZUDaBanco& banco = b.Banco();
    const QStringList orientacoes = r.linhas(s, QStringLiteral("OrientacoesBanco"));
    if (!orientacoes.isEmpty())
        banco.setOrientacoesBanco(orientacoes);
    const int casas = r.inteiro(s, QStringLiteral("CasasDecimaisMoraJuros"), int(banco.CasasDecimaisMoraJuros()));
    // The test for a negative number comes before the cast, since -1 as unsigned would become an
    // enormous count of decimals.
    if (casas >= 0)
        banco.setCasasDecimaisMoraJuros(unsigned(casas));
    const int versaoArquivo = r.inteiro(s, QStringLiteral("VersaoArquivo"), 0);
    // 0 means the key was not given, and the bank keeps its own layout version. The batch version
    // below follows the same idea but ignores negative numbers too.
    if (versaoArquivo != 0)
        banco.setLayoutVersaoArquivo(versaoArquivo);
    const int versaoLote = r.inteiro(s, QStringLiteral("VersaoLote"), 0);
    if (versaoLote > 0)
        banco.setLayoutVersaoLote(versaoLote);
    const QString densidade = r.texto(s, QStringLiteral("DensidadeGravacao"));
    if (!densidade.isEmpty())
        banco.setDensidadeGravacao(densidade);
    const QString chaveSoftwareHouse = r.texto(s, QStringLiteral("KeySoftwareHouse"));
    if (!chaveSoftwareHouse.isEmpty())
        b.KeySoftwareHouse = chaveSoftwareHouse;
    return true;
}

// Account and agency go through setters, called only when their keys are present, while the check
// digits are plain fields that default to themselves.
bool lerConta(TZUDaBoleto& b, const Leitor& r)
{
    const QString s = QStringLiteral("CONTA");
    if (!r.secao(s))
        return false;
    TZUDaCedente& c = b.Cedente();
    if (r.tem(s, QStringLiteral("Conta")))
        c.setConta(r.texto(s, QStringLiteral("Conta")));
    c.ContaDigito = r.texto(s, QStringLiteral("DigitoConta"), c.ContaDigito);
    if (r.tem(s, QStringLiteral("Agencia")))
        c.setAgencia(r.texto(s, QStringLiteral("Agencia")));
    c.AgenciaDigito = r.texto(s, QStringLiteral("DigitoAgencia"), c.AgenciaDigito);
    c.DigitoVerificadorAgenciaConta =
        r.texto(s, QStringLiteral("DigitoVerificadorAgenciaConta"), c.DigitoVerificadorAgenciaConta);
    return true;
}

// Returns nothing, so a file holding this section alone does not count as read in LerArqIni.
void lerArquivos(TZUDaBoleto& b, const Leitor& r)
{
    const QString s = QStringLiteral("ARQUIVOS");
    if (!r.secao(s))
        return;
    TZUDaArquivos& a = b.Configuracoes().Arquivos;
    a.LogNivel = ordinal(r.inteiro(s, QStringLiteral("LogNivel"), int(a.LogNivel)), 5, a.LogNivel);
    a.PathGravarRegistro = r.texto(s, QStringLiteral("PathGravarRegistro"), a.PathGravarRegistro);
    a.NomeArquivoLog = r.texto(s, QStringLiteral("NomeArquivoLog"), a.NomeArquivoLog);
}

// One section feeds two objects: the assignor's credentials, and the connection settings under
// Configuracoes. The client secret, the user key and the certificate password are accepted here
// but GravarArqIni does not write them, so a file saved from scratch has to be completed before it
// can replace them.
bool lerWebService(TZUDaBoleto& b, const Leitor& r)
{
    const QString s = QStringLiteral("WEBSERVICE");
    if (!r.secao(s))
        return false;
    TZUDaCedenteWS& ws = b.Cedente().CedenteWS;
    TZUDaWebService& w = b.Configuracoes().WebService;
    ws.ClientID = r.texto(s, QStringLiteral("ClientID"), ws.ClientID);
    ws.ClientSecret = r.texto(s, QStringLiteral("ClientSecret"), ws.ClientSecret);
    ws.KeyUser = r.texto(s, QStringLiteral("KeyUser"), ws.KeyUser);
    ws.IndicadorPix = r.booleano(s, QStringLiteral("IndicadorPix"), ws.IndicadorPix);
    ws.Scope = r.texto(s, QStringLiteral("Scope"), ws.Scope);
    w.UseCertificateHTTP = r.booleano(s, QStringLiteral("UseCertificateHTTP"), w.UseCertificateHTTP);
    w.Ambiente = ordinal(r.inteiro(s, QStringLiteral("Ambiente"), int(w.Ambiente)), 3, w.Ambiente);
    // The library choices go through setters, with the present choice as both default and
    // fallback, so a wrong ordinal sets the same library again.
    w.setSSLHttpLib(ordinal(r.inteiro(s, QStringLiteral("SSLHttpLib"), int(w.SSLHttpLib())), 5, w.SSLHttpLib()));
    w.setSSLCryptLib(ordinal(r.inteiro(s, QStringLiteral("SSLCryptLib"), int(w.SSLCryptLib())), 5, w.SSLCryptLib()));
    w.setSSLXmlSignLib(ordinal(r.inteiro(s, QStringLiteral("SSLXmlSignLib"), int(w.SSLXmlSignLib())), 5, w.SSLXmlSignLib()));
    // SSL 2 and 3 are broken: a setting asking for them keeps the current protocol.
    const auto tipo = ordinal(r.inteiro(s, QStringLiteral("SSLType"), int(w.SSLType)), 8, w.SSLType);
    if (tipo != fiscal::TSSLType::LT_SSLv2 && tipo != fiscal::TSSLType::LT_SSLv3)
        w.SSLType = tipo;
    w.VersaoDF = r.texto(s, QStringLiteral("VersaoDF"), w.VersaoDF);
    // The password is handed over as Latin-1 bytes. An empty Senha key sets an empty password,
    // while a missing key leaves the stored one.
    if (r.tem(s, QStringLiteral("Senha")))
        w.setSenha(r.texto(s, QStringLiteral("Senha")).toLatin1());
    // The three certificate files are independent keys. Each is replaced only when its own key is
    // present, so changing one does not clear the others.
    if (r.tem(s, QStringLiteral("ArquivoCRT")))
        w.setArquivoCRT(r.texto(s, QStringLiteral("ArquivoCRT")));
    if (r.tem(s, QStringLiteral("ArquivoKEY")))
        w.setArquivoKEY(r.texto(s, QStringLiteral("ArquivoKEY")));
    if (r.tem(s, QStringLiteral("ArquivoPFX")))
        w.setArquivoPFX(r.texto(s, QStringLiteral("ArquivoPFX")));
    return true;
}

// Attaches the invoices of title n. A section [NFe3] is taken as the single invoice of title 3;
// without it, [NFe3-1], [NFe3-2] and so on are read in turn.
void lerNotas(TZUDaTitulo& t, const Leitor& r, int n)
{
    // Each call adds a new invoice to the title's list and fills it; missing values become empty,
    // zero or a null date.
    const auto lerNota = [&](const QString& sec) {
        TZUDaDadosNFe& nf = t.CriarNFeNaLista();
        nf.NumNFe = r.texto(sec, QStringLiteral("NumNFe"));
        nf.ValorNFe = r.numero(sec, QStringLiteral("ValorNFe"), Currency());
        nf.EmissaoNFe = r.data(sec, QStringLiteral("EmissaoNFe"), QDate());
        nf.ChaveNFe = r.texto(sec, QStringLiteral("ChaveNFe"));
    };
    const QString unica = QStringLiteral("NFe%1").arg(n);
    if (r.secao(unica)) {
        lerNota(unica);
        return;
    }
    for (int k = 1;; ++k) {
        const QString sec = QStringLiteral("NFe%1-%2").arg(n).arg(k);
        // ChaveNFe doubles as the end mark. The first section without it stops the loop, so a gap
        // in the numbering hides the invoices after it.
        if (r.texto(sec, QStringLiteral("ChaveNFe")).isEmpty())
            return;
        lerNota(sec);
    }
}

// Creates the title in the component's list, then fills it from section s. Fields read with the
// title's own value as default keep what creation gave them, and the others are emptied or take
// the fixed default written here. n is the title's number, needed for its invoice sections.
void lerTitulo(TZUDaBoleto& b, const Leitor& r, const QString& s, int n)
{
    TZUDaTitulo& t = b.CriarTituloNaLista();
    // Taken once, so a missing due date and a missing document date get the same day even if the
    // reading crosses midnight.
    const QDate hoje = QDate::currentDate();
    const auto txt = [&](const char* chave, const QString& padrao = {}) {
        return r.texto(s, QString::fromLatin1(chave), padrao);
    };
    const auto num = [&](const char* chave, int padrao) { return r.inteiro(s, QString::fromLatin1(chave), padrao); };
    const auto dinheiro = [&](const char* chave, const Currency& padrao) {
        return r.numero(s, QString::fromLatin1(chave), padrao);
    };
    const auto dt = [&](const char* chave, const QDate& padrao) { return r.data(s, QString::fromLatin1(chave), padrao); };

    // The enumerations below have two defaults. The number inside num serves a missing or
    // unreadable key, and the last argument serves a number out of range.
    t.Aceite = ordinal(num("Aceite", 1), 2, TZUDaAceiteTitulo::atNao);
    // For example, a missing key gives ordinal 2, while 7 is outside the four kinds and gives
    // pOutras.
    t.Sacado.Pessoa = ordinal(num("Sacado.Pessoa", 2), 4, TZUDaPessoa::pOutras);
    // The size is worked out from the last enumerator, so toRetornoConfirmacaoInstrucaoAnuencia
    // must remain the last one.
    t.OcorrenciaOriginal.Tipo = ordinal(num("OcorrenciaOriginal.TipoOcorrencia", 0),
                                        int(TZUDaTipoOcorrencia::toRetornoConfirmacaoInstrucaoAnuencia) + 1,
                                        TZUDaTipoOcorrencia::toRemessaRegistrar);
    t.setTipoDiasProtesto(ordinal(num("TipoDiasProtesto", 0), 2, TZUDaTipoDiasIntrucao::diCorridos));
    t.setTipoDiasNegativacao(ordinal(num("TipoDiasNegativacao", 0), 2, TZUDaTipoDiasIntrucao::diCorridos));
    t.OrgaoNegativador = txt("OrgaoNegativador");
    t.TipoImpressao = ordinal(num("TipoImpressao", 1), 2, TZUDaTipoImpressao::tipNormal);
    t.TipoDesconto = ordinal(num("TipoDesconto", 0), 8, TZUDaTipoDesconto::tdNaoConcederDesconto);
    t.TipoDesconto2 = ordinal(num("TipoDesconto2", 0), 8, TZUDaTipoDesconto::tdNaoConcederDesconto);
    t.TipoDesconto3 = ordinal(num("TipoDesconto3", 0), 8, TZUDaTipoDesconto::tdNaoConcederDesconto);
    t.CodigoDesconto = ordinal(num("CodigoDesconto", 0), 3, TZUDaCodigoDesconto::cdSemDesconto);
    t.CarteiraEnvio = ordinal(num("CarteiraEnvio", 0), 3, TZUDaCarteiraEnvio::tceCedente);
    t.MultaValorFixo = r.booleano(s, QStringLiteral("MultaValorFixo"), false);
    t.CodigoNegativacao = ordinal(num("CodigoNegativacao", 3), 8, TZUDaCodigoNegativacao::cnNaoProtestar);
    const QString local = txt("LocalPagamento");
    // A text of blanks alone counts as missing, so the title keeps the place of payment it was
    // created with.
    if (!local.trimmed().isEmpty())
        t.LocalPagamento = local;
    t.setVencimento(dt("Vencimento", hoje));
    t.DataDocumento = dt("DataDocumento", hoje);
    {
        // A given date stands at midnight; none, or no date, is the moment of reading.
        const QDate d = QDate::fromString(txt("DataProcessamento").trimmed(), QStringLiteral("dd/MM/yyyy"));
        // Parsed here rather than through data(), because that would give a null date both for
        // unreadable text and for 30/12/1899. The first has to become the current moment and the
        // second a null field.
        t.DataProcessamento = !d.isValid()      ? QDateTime::currentDateTime()
                              : d == kDataZero ? QDateTime()
                                               : QDateTime(d, QTime(0, 0));
    }
    t.DataAbatimento = dt("DataAbatimento", QDate());
    t.DataDesconto = dt("DataDesconto", QDate());
    t.DataDesconto2 = dt("DataDesconto2", QDate());
    t.DataDesconto3 = dt("DataDesconto3", QDate());
    t.DataMoraJuros = dt("DataMoraJuros", QDate());
    t.DataMulta = dt("DataMulta", QDate());
    t.setDiasDeProtesto(num("DiasDeProtesto", 0));
    // The day count takes precedence: an explicit protest date is looked at only when the title
    // holds no days. With DiasDeProtesto=5 a DataProtesto key is ignored.
    if (t.DiasDeProtesto() == 0)
        t.setDataProtesto(dt("DataProtesto", QDate()));
    t.setDiasDeNegativacao(num("DiasDeNegativacao", 0));
    // Same precedence as for protest: the date counts only without a number of days.
    if (t.DiasDeNegativacao() == 0)
        t.setDataNegativacao(dt("DataNegativacao", QDate()));
    t.DataBaixa = dt("DataBaixa", QDate());
    t.DataLimitePagto = dt("DataLimitePagto", QDate());
    t.NumeroDocumento = txt("NumeroDocumento", t.NumeroDocumento);
    t.EspecieDoc = txt("Especie", t.EspecieDoc);
    t.setCarteira(txt("Carteira").trimmed());
    t.setNossoNumero(txt("NossoNumero"));
    t.NossoNumeroCorrespondente = txt("NossoNumeroCorrespondente");
    t.setValorDocumento(dinheiro("ValorDocumento", t.ValorDocumento()));

    TZUDaSacado& p = t.Sacado;
    p.NomeSacado = txt("Sacado.NomeSacado");
    // Punctuation is removed from the payer's registration number but letters stay. The
    // guarantor's number further down is kept exactly as written.
    p.CNPJCPF = letrasEDigitos(txt("Sacado.CNPJCPF"));
    p.Logradouro = txt("Sacado.Logradouro");
    p.Numero = txt("Sacado.Numero");
    p.Bairro = txt("Sacado.Bairro");
    p.Complemento = txt("Sacado.Complemento");
    p.Cidade = txt("Sacado.Cidade");
    p.UF = txt("Sacado.UF");
    // The postal code is reduced to digits, so "12345-678" is stored as "12345678".
    p.CEP = platform::digitsOf(txt("Sacado.CEP"));
    p.Email = txt("Sacado.Email", p.Email);

    // These three lists are replaced as a whole, and a missing key leaves them empty. Several
    // lines share one value, parted by "|".
    t.Mensagem = r.linhas(s, QStringLiteral("Mensagem"));
    t.Detalhamento = r.linhas(s, QStringLiteral("Detalhamento"));
    t.Informativo = r.linhas(s, QStringLiteral("Informativo"));

    t.EspecieMod = txt("EspecieMod", t.EspecieMod);
    t.Instrucao1 = txt("Instrucao1", t.Instrucao1);
    t.Instrucao2 = txt("Instrucao2", t.Instrucao2);
    t.Instrucao3 = txt("Instrucao3", t.Instrucao3);
    t.Instrucao4 = txt("Instrucao4", t.Instrucao4);
    t.Instrucao5 = txt("Instrucao5", t.Instrucao5);
    t.setTotalParcelas(num("TotalParcelas", t.TotalParcelas()));
    t.setParcela(num("Parcela", t.Parcela()));
    t.ValorAbatimento = dinheiro("ValorAbatimento", t.ValorAbatimento);
    t.ValorDesconto = dinheiro("ValorDesconto", t.ValorDesconto);
    t.ValorDesconto2 = dinheiro("ValorDesconto2", t.ValorDesconto2);
    t.ValorDesconto3 = dinheiro("ValorDesconto3", t.ValorDesconto3);
    // Has to be read before the interest code below, whose correction depends on this amount.
    t.ValorMoraJuros = r.numero(s, QStringLiteral("ValorMoraJuros"), t.ValorMoraJuros);
    t.ValorIOF = dinheiro("ValorIOF", t.ValorIOF);
    t.ValorOutrasDespesas = dinheiro("ValorOutrasDespesas", t.ValorOutrasDespesas);
    t.SeuNumero = txt("SeuNumero", t.SeuNumero);
    t.PercentualMulta = r.numero(s, QStringLiteral("PercentualMulta"), t.PercentualMulta);
    t.setCodigoMora(txt("CodigoMora", QStringLiteral("1")));
    // Code "0" contradicts a positive interest amount, so it becomes "1", which
    // AdicionarMensagensPadroes reads as an amount per day. Without interest the "0" stands.
    if (t.ValorMoraJuros > 0 && t.CodigoMora == QLatin1String("0"))
        t.CodigoMora = QStringLiteral("1");
    t.CodigoMulta = ordinal(num("CodigoMulta", 0), 3, TZUDaCodigoMulta::cmValorFixo);
    // Set after setCodigoMora, so the value of this key, or ordinal 2 when it is missing, is the
    // one the title ends up with. Only a number outside the five kinds gives cjIsento.
    t.CodigoMoraJuros = ordinal(num("CodigoMoraJuros", 2), 5, TZUDaCodigoJuros::cjIsento);
    t.setCodigoGeracao(txt("CodigoGeracao", QStringLiteral("2")));
    t.Competencia = txt("Competencia", t.Competencia);
    t.ArquivoLogoEmp = txt("ArquivoLogoEmp", t.ArquivoLogoEmp);
    t.Verso = r.booleano(s, QStringLiteral("Verso"), false);

    TZUDaSacadoAvalista& a = p.SacadoAvalista;
    // The guarantor is read without regard to whether one exists: missing keys leave empty texts
    // and the person kind at ordinal 2.
    a.Pessoa = ordinal(num("Sacado.SacadoAvalista.Pessoa", 2), 4, TZUDaPessoa::pOutras);
    a.NomeAvalista = txt("Sacado.SacadoAvalista.NomeAvalista");
    a.CNPJCPF = txt("Sacado.SacadoAvalista.CNPJCPF");
    a.Logradouro = txt("Sacado.SacadoAvalista.Logradouro");
    a.Numero = txt("Sacado.SacadoAvalista.Numero");
    a.Complemento = txt("Sacado.SacadoAvalista.Complemento");
    a.Bairro = txt("Sacado.SacadoAvalista.Bairro");
    a.Cidade = txt("Sacado.SacadoAvalista.Cidade");
    a.UF = txt("Sacado.SacadoAvalista.UF");
    a.CEP = txt("Sacado.SacadoAvalista.CEP");
    a.Email = txt("Sacado.SacadoAvalista.Email");
    a.Fone = txt("Sacado.SacadoAvalista.Fone");
    a.InscricaoNr = txt("Sacado.SacadoAvalista.InscricaoNr");

    t.QrCode.emv = txt("QrCode.emv");
    t.QrCode.url = txt("QrCode.url");
    t.QrCode.txId = txt("QrCode.txId");
    // A missing key gives ordinal 2; a number outside the four kinds gives
    // tpNao_Aceita_Valor_Divergente.
    t.TipoPagamento = ordinal(num("TipoPagamento", 2), 4, TTipo_Pagamento::tpNao_Aceita_Valor_Divergente);
    t.QtdePagamentoParcial = num("QtdePagamentoParcial", 0);
    t.QtdeParcelas = num("QtdeParcelas", 0);
    t.ValorMinPagamento = dinheiro("ValorMinPagamento", t.ValorMinPagamento);
    t.ValorMaxPagamento = dinheiro("ValorMaxPagamento", t.ValorMaxPagamento);
    // The percentages use the same decimal form as money, with a comma, so "2,5" is two and a
    // half.
    t.PercentualMinPagamento = dinheiro("PercentualMinPagamento", t.PercentualMinPagamento);
    t.PercentualMaxPagamento = dinheiro("PercentualMaxPagamento", t.PercentualMaxPagamento);

    lerNotas(t, r, n);
}

// Reads the numbered title sections in order and adds each to the list; titles already there are
// not removed. True means that [Titulo] or [Titulo1] exists, which does not by itself mean that a
// title was added.
bool lerTitulos(TZUDaBoleto& b, const Leitor& r)
{
    if (!r.secao(QStringLiteral("Titulo")) && !r.secao(QStringLiteral("Titulo1")))
        return false;
    // Tested before the first title is created, so an undefined bank leaves the list unchanged.
    checaBancoDefinido(b);
    const QString numeroDocumento = QStringLiteral("NumeroDocumento");
    for (int n = 1;; ++n) {
        QString sec = QStringLiteral("Titulo%1").arg(n);
        // The first title may stand in an unnumbered section. When [Titulo1] has no
        // NumeroDocumento, or holds "FIM" there, [Titulo] is tried in its place.
        if (n == 1 && (!r.tem(sec, numeroDocumento) || r.texto(sec, numeroDocumento) == QLatin1String("FIM")))
            sec = QStringLiteral("Titulo");
        // The first number without NumeroDocumento ends the reading. With [Titulo1], [Titulo2] and
        // [Titulo4], the fourth is not reached.
        if (!r.tem(sec, numeroDocumento))
            break;
        // The number is passed beside the section name because the unnumbered [Titulo] still
        // counts as title 1 and finds its invoices under [NFe1].
        lerTitulo(b, r, sec, n);
    }
    return true;
}

// Fills the web service's query filter. At least one of the three periods needs a start date;
// otherwise it throws, by which time the old filter has already been cleared.
bool lerConsulta(TZUDaBoleto& b, const Leitor& r)
{
    const QString s = QStringLiteral("ConsultaAPI");
    if (!r.secao(s))
        return false;
    TZUDaBoletoWSFiltroConsulta& f = b.Configuracoes().WebService.Filtro;
    // Cleared first so that nothing from an earlier query narrows this one.
    f.Clear();
    // A failed conversion yields 0 here, so a missing, empty or wordy value selects the first
    // enumerator. The fallback of ordinal is left for numbers out of range.
    const auto inteiroDeTexto = [&](const char* chave) {
        return r.texto(s, QString::fromLatin1(chave), QStringLiteral("0")).trimmed().toInt();
    };
    f.indicadorSituacao = ordinal(inteiroDeTexto("IndicadorSituacaoBoleto"), 4, TZUDaIndicadorSituacaoBoleto::isbNenhum);
    b.Banco().BancoClass().NaoPermiteFiltroWSNenhum();
    f.boletoVencido = ordinal(inteiroDeTexto("boletoVencido"), 3, TZUDaIndicadorBoletoVencido::ibvNenhum);

    struct Periodo {
        const char* inicio;
        const char* fim;
        TZUDaDataPeriodo TZUDaBoletoWSFiltroConsulta::* campo;
    };
    // The row order matters: inicios below is filled and read by the same index.
    const Periodo periodos[] = {
        {"DataInicioMovimento", "DataFinalMovimento", &TZUDaBoletoWSFiltroConsulta::dataMovimento},
        {"DataInicioVencimento", "DataFinalVencimento", &TZUDaBoletoWSFiltroConsulta::dataVencimento},
        {"DataInicioRegistro", "DataFinalRegistro", &TZUDaBoletoWSFiltroConsulta::dataRegistro},
    };
    // The start dates are kept as text because each is needed twice: for the check that something
    // was given, and as the default of its end date. "0" marks a missing one.
    QString inicios[3];
    for (int i = 0; i < 3; ++i)
        inicios[i] = r.texto(s, QString::fromLatin1(periodos[i].inicio), QStringLiteral("0"));
    // Compares text, not dates. A start that is present but unreadable passes this test and
    // becomes a null date below.
    if (inicios[0] == QLatin1String("0") && inicios[1] == QLatin1String("0") && inicios[2] == QLatin1String("0"))
        throw EZUDaBoleto(QStringLiteral("Nenhuma Data Definida para Consulta!"));
    for (int i = 0; i < 3; ++i) {
        TZUDaDataPeriodo& p = f.*periodos[i].campo;
        p.DataInicio = Leitor::dataDe(inicios[i], QDate());
        // A missing end date repeats the start, so 05/03/2024 alone asks for that single day. When
        // the start is missing too, the "0" is no date and both ends stay null.
        p.DataFinal = Leitor::dataDe(r.texto(s, QString::fromLatin1(periodos[i].fim), inicios[i]), QDate());
    }
    f.cnpjCpfPagador = r.texto(s, QStringLiteral("cnpjCpfPagador"));
    f.contaCaucao = r.inteiro(s, QStringLiteral("ContaCaucao"), 0);
    f.codigoEstadoTituloCobranca = r.inteiro(s, QStringLiteral("CodigoEstadoTituloCobranca"), 0);
    f.modalidadeCobranca = r.inteiro(s, QStringLiteral("ModalidadeCobranca"), 0);
    f.carteira = r.inteiro(s, QStringLiteral("Carteira"), 0);
    f.carteiraVariacao = r.inteiro(s, QStringLiteral("CarteiraVariacao"), 0);
    f.indiceContinuidade = r.inteiro(s, QStringLiteral("IndiceContinuidade"), 0);
    f.NumeroProtocolo = r.inteiro(s, QStringLiteral("NumeroProtocolo"), 0);
    f.Identificador = r.texto(s, QStringLiteral("Identificador"));
    return true;
}

// Values go on one line: a multi-line text joins its lines with "|", any other break is a blank.
QString umaLinha(const QString& v)
{
    QString out = v;
    // The pair "\r\n" is replaced first so that it gives one blank; handling the two characters
    // separately would give two.
    out.replace(QLatin1String("\r\n"), QLatin1String(" ")).replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
    return out;
}

// A null date is written as 30/12/1899, which Leitor::dataDe turns back into a null date, so "no
// date" survives being saved and read.
QString textoData(const QDate& d) { return (d.isValid() ? d : kDataZero).toString(QStringLiteral("dd/MM/yyyy")); }

// The decimal comma matches what Leitor::numero expects on the way back.
QString textoNumero(const Currency& v) { return v.toString(QLatin1Char(',')); }

QString textoReal(const Currency& v) { return v.normalized().toString(QLatin1Char(',')); }

} // namespace

// Loads whatever sections the INI holds into the component. The bank comes before the titles
// because lerTitulos refuses to work without one. An exception from a later section does not undo
// what the earlier ones have set.
bool TZUDaBoleto::LerArqIni(const QString& AIniBoletos)
{
    // Kept in a named local because the Leitor below refers to it until the end of the method.
    const IniFile ini = platform::iniDe(AIniBoletos);
    const Leitor r(ini);
    bool lido = lerCedente(*this, r);
    // The reader stands on the left of "||" on purpose. With the operands swapped, the first
    // section found would stop the remaining ones from being read.
    lido = lerBanco(*this, r) || lido;
    lido = lerConta(*this, r) || lido;
    lerArquivos(*this, r);
    lido = lerWebService(*this, r) || lido;
    lido = lerTitulos(*this, r) || lido;
    lido = lerConsulta(*this, r) || lido;
    return lido;
}

// Builds the INI text and returns it; no file is written here. Directory and name serve to find an
// existing file to start from, whose keys remain unless this method writes them again.
QString TZUDaBoleto::GravarArqIni(const QString& DirIniRetorno, const QString& NomeArquivo, bool SomenteConfig)
{
    QString dir = DirIniRetorno.trimmed();
    // A separator is added only when neither kind of slash ends the path. An empty directory stays
    // empty, so the name is then relative to the working directory.
    if (!dir.isEmpty() && !dir.endsWith(QLatin1Char('/')) && !dir.endsWith(QLatin1Char('\\')))
        dir += QLatin1Char('/');
    const QString nome = NomeArquivo.isEmpty() ? QStringLiteral("Retorno.ini") : NomeArquivo;
    IniFile ini = QFile::exists(dir + nome) ? IniFile(dir + nome) : IniFile();

    // Every text written through here is flattened to one line, since a line break inside a value
    // would end it and start a new INI line.
    const auto w = [&](const QString& sec, const char* chave, const QString& v) {
        ini.writeString(sec, QString::fromLatin1(chave), umaLinha(v));
    };
    const auto wi = [&](const QString& sec, const char* chave, int v) { ini.writeInteger(sec, QString::fromLatin1(chave), v); };
    const auto wb = [&](const QString& sec, const char* chave, bool v) { ini.writeBool(sec, QString::fromLatin1(chave), v); };

    const TZUDaCedente& c = Cedente();
    const QString ced = QStringLiteral("CEDENTE");
    w(ced, "CNPJCPF", c.CNPJCPF());
    w(ced, "Nome", c.Nome);
    w(ced, "FantasiaCedente", c.FantasiaCedente);
    w(ced, "Logradouro", c.Logradouro);
    w(ced, "Numero", c.NumeroRes);
    w(ced, "Complemento", c.Complemento);
    w(ced, "Bairro", c.Bairro);
    w(ced, "Cidade", c.Cidade);
    w(ced, "UF", c.UF);
    w(ced, "CEP", c.CEP);
    w(ced, "Telefone", c.Telefone);
    w(ced, "CodigoCedente", c.CodigoCedente);
    w(ced, "MODALIDADE", c.Modalidade);
    w(ced, "CODTRANSMISSAO", c.CodigoTransmissao);
    w(ced, "CONVENIO", c.Convenio);

    const QString conta = QStringLiteral("CONTA");
    w(conta, "Conta", c.Conta());
    w(conta, "DigitoConta", c.ContaDigito);
    w(conta, "Agencia", c.Agencia());
    w(conta, "DigitoAgencia", c.AgenciaDigito);
    w(conta, "DigitoVerificadorAgenciaConta", c.DigitoVerificadorAgenciaConta);

    // Enumerations are saved as their ordinals, so reordering one changes the meaning of files
    // already saved.
    wi(ced, "CaracTitulo", int(c.CaracTitulo));
    // The reverse of the step in lerCedente: the stored 1 and 2 go out as 0 and 1.
    wi(ced, "TipoDocumento", int(c.TipoDocumento) - 1);
    wi(ced, "TipoCarteira", int(c.TipoCarteira));
    wi(ced, "TipoInscricao", int(c.TipoInscricao));
    wi(ced, "IdentDistribuicao", int(c.IdentDistribuicao));
    wi(ced, "ResponEmissao", int(c.ResponEmissao));
    w(ced, "Operacao", c.Operacao);
    w(ced, "CodigoFlash", c.CodigoFlash);
    wi(ced, "IntegradoraBoleto", int(c.IntegradoraBoleto));
    w(ced, "PIX.Chave", c.PIX.Chave);
    wi(ced, "PIX.TipoChavePIX", int(c.PIX.TipoChavePIX));

    const TZUDaBanco& banco = Banco();
    const QString bco = QStringLiteral("BANCO");
    wi(bco, "Numero", banco.Numero());
    // Bank number and index are both saved; on reading, an index of 1 or more decides and the
    // number is then not consulted.
    wi(bco, "IndiceZUDa", int(banco.TipoCobranca()));
    // Written for whoever reads the file: lerBanco does not take this key back, nor NumeroArquivo
    // or NomeArqRetorno.
    wi(bco, "NumeroCorrespondente", int(banco.NumeroCorrespondente()));
    wi(bco, "VersaoArquivo", banco.LayoutVersaoArquivo());
    wi(bco, "VersaoLote", banco.LayoutVersaoLote());
    // Joined with the sign that Leitor::linhas splits at, so a line containing "|" itself would
    // come back as two.
    w(bco, "OrientacoesBanco", banco.OrientacoesBanco().join(QLatin1Char('|')));
    wi(bco, "NumeroArquivo", NumeroArquivo);
    w(bco, "NomeArqRetorno", NomeArqRetorno);
    w(bco, "LocalPagamento", banco.LocalPagamento());
    wi(bco, "CasasDecimaisMoraJuros", int(banco.CasasDecimaisMoraJuros()));
    w(bco, "DensidadeGravacao", banco.DensidadeGravacao());
    w(bco, "CIP", banco.CIP);
    w(bco, "PrefixArqRemessa", PrefixArqRemessa);
    // Same coding as in lerBanco: 0 for the 240-column layout, 1 for the other.
    wi(bco, "CNAB", LayoutRemessa == TZUDaLayoutRemessa::c240 ? 0 : 1);
    wb(bco, "Homologacao", Homologacao);
    wb(bco, "ImprimirMensagemPadrao", ImprimirMensagemPadrao);
    wb(bco, "LeCedenteRetorno", LeCedenteRetorno);
    wb(bco, "LerNossoNumeroCompleto", LerNossoNumeroCompleto);
    wb(bco, "RemoveAcentosArqRemessa", RemoveAcentosArqRemessa);

    const TZUDaArquivos& arq = Configuracoes().Arquivos;
    const QString arqs = QStringLiteral("ARQUIVOS");
    wi(arqs, "LogNivel", int(arq.LogNivel));
    w(arqs, "PathGravarRegistro", arq.PathGravarRegistro);
    w(arqs, "NomeArquivoLog", arq.NomeArquivoLog);

    // Client secret, key user and the certificate password stay out of the file.
    const TZUDaWebService& ws = Configuracoes().WebService;
    const QString web = QStringLiteral("WEBSERVICE");
    w(web, "ClientID", c.CedenteWS.ClientID);
    wb(web, "IndicadorPix", c.CedenteWS.IndicadorPix);
    w(web, "Scope", c.CedenteWS.Scope);
    wi(web, "Ambiente", int(ws.Ambiente));
    wi(web, "SSLHttpLib", int(ws.SSLHttpLib()));
    wi(web, "SSLCryptLib", int(ws.SSLCryptLib()));
    wi(web, "SSLXmlSignLib", int(ws.SSLXmlSignLib()));
    wi(web, "SSLType", int(ws.SSLType));
    w(web, "ArquivoCRT", ws.ArquivoCRT());
    w(web, "ArquivoKEY", ws.ArquivoKEY());
    w(web, "ArquivoPFX", ws.ArquivoPFX());

    // GravarConfiguracao asks for the settings alone and so skips the titles.
    if (!SomenteConfig) {
        for (int i = 0; i < ListadeBoletos().Count(); ++i) {
            TZUDaTitulo& t = ListadeBoletos().Objects(i);
            // Sections count from 1 while the list counts from 0, so the title at index 0 is
            // [Titulo1].
            const QString sec = QStringLiteral("Titulo%1").arg(i + 1);
            w(sec, "Sacado.Nome", t.Sacado.NomeSacado);
            w(sec, "Sacado.CNPJCPF", t.Sacado.CNPJCPF);
            w(sec, "Vencimento", textoData(t.Vencimento()));
            w(sec, "DataRegistro", textoData(t.DataRegistro));
            w(sec, "DataDocumento", textoData(t.DataDocumento));
            w(sec, "NumeroDocumento", t.NumeroDocumento);
            w(sec, "DataProcessamento", textoData(t.DataProcessamento.date()));
            w(sec, "NossoNumero", t.GetNossoNumero());
            w(sec, "NossoNumeroCorrespondente", t.NossoNumeroCorrespondente);
            w(sec, "Carteira", t.Carteira);
            w(sec, "ValorDocumento", textoNumero(t.ValorDocumento()));
            w(sec, "DataOcorrencia", textoData(t.DataOcorrencia));
            w(sec, "DataCredito", textoData(t.DataCredito));
            w(sec, "DataBaixa", textoData(t.DataBaixa));
            w(sec, "DataMoraJuros", textoData(t.DataMoraJuros));
            w(sec, "ValorDespesaCobranca", textoNumero(t.ValorDespesaCobranca));
            w(sec, "ValorAbatimento", textoNumero(t.ValorAbatimento));
            w(sec, "ValorDesconto", textoNumero(t.ValorDesconto));
            // The interest value goes through normalized() before it is written, unlike the money
            // amounts around it.
            w(sec, "ValorMoraJuros", textoReal(t.ValorMoraJuros));
            w(sec, "ValorIOF", textoNumero(t.ValorIOF));
            w(sec, "ValorOutrasDespesas", textoNumero(t.ValorOutrasDespesas));
            w(sec, "ValorOutrosCreditos", textoNumero(t.ValorOutrosCreditos));
            w(sec, "ValorRecebido", textoNumero(t.ValorRecebido));
            w(sec, "SeuNumero", t.SeuNumero);
            w(sec, "EMV", t.GetQrCode().emv);
            w(sec, "CodTipoOcorrencia", NomeTipoOcorrencia(t.OcorrenciaOriginal.Tipo));
            // A code the bank does not list is shown as the file gave it, beside the text.
            const QString& lido = t.OcorrenciaOriginal.CodigoLido;
            w(sec, "DescricaoTipoOcorrencia", (lido.isEmpty() ? QString() : lido + QLatin1Char(' '))
                                                  + banco.BancoClass().TipoOcorrenciaToDescricao(t.OcorrenciaOriginal.Tipo));
            // The key is built for each reason, MotivoRejeicao1, MotivoRejeicao2 and so on, which
            // the fixed-key helper cannot take, so the text is flattened here by hand.
            for (int k = 0; k < t.DescricaoMotivoRejeicaoComando.size(); ++k)
                ini.writeString(sec, QStringLiteral("MotivoRejeicao%1").arg(k + 1),
                                umaLinha(t.DescricaoMotivoRejeicaoComando.at(k)));
        }
    }

    QString texto = ini.toText();
    // Brings the result to "\r\n" line ends. The test comes first because replacing "\n" in text
    // that already has them would double the "\r".
    if (!texto.contains(QLatin1String("\r\n")))
        texto.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
    return texto;
}

// Saves the settings without titles by passing the text of GravarArqIni through a new IniFile.
// Directory and name are simply joined, with no separator added as GravarArqIni does, so
// DirIniRetorno has to end in one.
bool TZUDaBoleto::GravarConfiguracao(const QString& DirIniRetorno, const QString& NomeArquivo)
{
    IniFile ini = IniFile::fromText(GravarArqIni(QString(), QString(), true));
    ini.saveAs(DirIniRetorno + NomeArquivo);
    return true;
}

} // namespace kiv::finance::boleto
