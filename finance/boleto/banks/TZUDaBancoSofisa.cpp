// Banco Sofisa: digit, barcode free field, printed fields and the occurrence tables.

#include "TZUDaBancoSofisa.h"

#include "TZUDaBancoSofisa_p.h"

#include "finance/boleto/EZUDaBoleto.h"
#include "finance/boleto/TextoCnab_p.h"
#include "finance/boleto/TZUDaBoleto.h"

namespace kiv::finance::boleto {

using namespace cnab;
using O = TZUDaTipoOcorrencia;

namespace {

// Works out what Sofisa prints and encodes when it collects in its own name: the check digit, the
// barcode free field, the printed fields and the meaning of return codes. CarteiraEfetiva settles
// the wallet first, CalcularDigitoVerificador runs over that wallet, and both the barcode and the
// printed number end with its digit. The methods for return occurrences and reasons throw under
// the c240 layout before they reach the sofisa tables, where ViaSantander selects the wording.
bool eh240(TZUDaLayoutRemessa l) { return l == TZUDaLayoutRemessa::c240; }

} // namespace

TZUDaBancoSofisa::TZUDaBancoSofisa(TZUDaBanco* banco)
    : TZUDaBancoClass(banco)
{
    Numero = 637;
    Digito = 9;
    Nome = QStringLiteral("Banco Sofisa");
    // LerRetorno400 pads a shorter nosso número with zeros on the left up to this length.
    TamanhoMaximoNossoNum = 10;
    TamanhoCarteira = 3;
    TamanhoConta = 10;
}

QString TZUDaBancoSofisa::CarteiraEfetiva(const TZUDaTitulo& titulo)
{
    switch (platform::longOrZero(titulo.Carteira)) {
    case 1: return QStringLiteral("121");
    case 4: return QStringLiteral("101");
    case 5: return QStringLiteral("102");
    case 6: return QStringLiteral("201");
    // A wallet already given as 121, 101, 102 or 201 lands here and stays as it is, so applying
    // the mapping twice does no harm.
    default: return titulo.Carteira.trimmed();
    }
}

QString TZUDaBancoSofisa::CalcularDigitoVerificador(const TZUDaTitulo& titulo) const
{
    // Weights 2 and 1 from the right; a letter takes its weight and adds nothing.
    const QString documento = esquerda(cedente().Agencia(), 4) + CarteiraEfetiva(titulo) + titulo.NossoNumero;
    int soma = 0;
    int peso = 2;
    // Agency 0001, wallet 121 and number 0000000007 give, from the right, 7x2=14 counted as 1+4,
    // then 1x2, 2x1, 1x2 and the agency's 1x1: 5+2+2+2+1=12, so the digit is 10-2=8.
    for (qsizetype i = documento.size() - 1; i >= 0; --i) {
        const QChar c = documento.at(i);
        if (c >= u'0' && c <= u'9') {
            const int p = (c.unicode() - '0') * peso;
            soma += p / 10 + p % 10;
        }
        peso = peso == 2 ? 1 : 2;
    }
    // A sum that is a multiple of ten leaves 10 here, which is written as 0 to keep the digit one
    // character long.
    const int d = 10 - soma % 10;
    return QString::number(d == 10 ? 0 : d);
}

QString TZUDaBancoSofisa::DefineCampoLivreCodigoBarras(const TZUDaTitulo& titulo) const
{
    const TZUDaCedente& c = cedente();
    const QString carteira = CarteiraEfetiva(titulo);
    // The free field has 25 positions: 4+3+7+10+1. The wallet is the one part not passed through
    // exato, so its width is checked here; a two-character wallet would shift everything after it.
    if (carteira.size() != 3)
        throw EZUDaBoleto(QStringLiteral("Carteira \"%1\" deve ter 3 caracteres").arg(carteira));
    return exato(c.Agencia().trimmed(), 4, "Agência") + carteira + exato(c.Operacao.trimmed(), 7, "Operação")
        + exato(titulo.NossoNumero, 10, "Nosso número") + CalcularDigitoVerificador(titulo);
}

QString TZUDaBancoSofisa::MontarCampoNossoNumero(const TZUDaTitulo& titulo) const
{
    const TZUDaCedente& c = cedente();
    // Agency 0001 with digit 9, wallet 121 and number 0000000007 print as 00019/121/0000000007-8.
    return esquerda(c.Agencia(), 4) + esquerda(c.AgenciaDigito, 1) + QLatin1Char('/') + esquerda(CarteiraEfetiva(titulo), 3)
        + QLatin1Char('/') + esquerda(titulo.NossoNumero, 10) + QLatin1Char('-') + CalcularDigitoVerificador(titulo);
}

QString TZUDaBancoSofisa::MontarCampoCodigoCedente(const TZUDaTitulo&) const
{
    const TZUDaCedente& c = cedente();
    return c.Agencia() + c.AgenciaDigito + QLatin1Char('/') + c.CodigoCedente;
}

QString TZUDaBancoSofisa::DefineNossoNumeroRetorno(const QString& linha) const
{
    // The owner is tested before boleto() is used; without one, the plain ten-character number is
    // read.
    const bool completo = ZUDaBanco() && boleto().LerNossoNumeroCompleto;
    // The position counts from 1 and mid from 0, hence the minus one: ten characters cover 63 to
    // 72.
    return linha.mid(DefinePosicaoNossoNumeroRetorno() - 1, completo ? 11 : 10);
}

int TZUDaBancoSofisa::DefinePosicaoNossoNumeroRetorno() const
{
    return 63;
}

QString TZUDaBancoSofisa::NossoNumeroDoRetorno(const QString& linha) const
{
    return DefineNossoNumeroRetorno(linha);
}

TZUDaTipoOcorrencia TZUDaBancoSofisa::CodOcorrenciaToTipo(int codOcorrencia) const
{
    if (eh240(layoutRemessa()))
        throw EZUDaBoleto(QStringLiteral("Código de ocorrência não implementado para c240!"));
    return sofisa::tipoRetorno(codOcorrencia, false);
}

QString TZUDaBancoSofisa::TipoOcorrenciaToCod(TZUDaTipoOcorrencia tipo) const
{
    if (eh240(layoutRemessa()))
        throw EZUDaBoleto(QStringLiteral("c240 não implementado!"));
    const int codigo = sofisa::codigoDoTipo(tipo);
    return codigo > 0 ? esquerda(QString::number(codigo), 2) : QString();
}

QString TZUDaBancoSofisa::TipoOcorrenciaToDescricao(TZUDaTipoOcorrencia tipo) const
{
    // Going through the code means that the c240 refusal applies to descriptions too, and that
    // kinds sharing a code lookup show one text.
    const QString codigo = TipoOcorrenciaToCod(tipo);
    if (codigo.isEmpty())
        return QString::fromUtf8(sofisa::kTipoIndeterminado);
    return sofisa::textoDoCodigo(codigo.toInt(), ViaSantander());
}

QString TZUDaBancoSofisa::CodMotivoRejeicaoToDescricao(TZUDaTipoOcorrencia tipo, const QString& codMotivo) const
{
    const bool santander = ViaSantander();
    if (eh240(layoutRemessa()))
        throw EZUDaBoleto(santander ? QStringLiteral("cnab 240 não implementado!") : QStringLiteral("Cnab 240 não implementado!"));
    return sofisa::motivo(tipo, codMotivo, santander);
}

TZUDaTipoOcorrencia TZUDaBancoSofisa::CodOcorrenciaToTipoRemessa(int codOcorrencia) const
{
    return sofisa::tipoRemessa(codOcorrencia);
}

QString TZUDaBancoSofisa::GerarRegistroHeader240(int)
{
    throw EZUDaBoleto(QStringLiteral("Não permitido para o layout deste banco."));
}

QString TZUDaBancoSofisa::MensagemRetorno240() const
{
    return QStringLiteral("Leitura de retorno padrão CNAB 240 não implementada para Banco Sofisa SA!");
}

void TZUDaBancoSofisa::LerRetorno240(const QStringList&)
{
    throw EZUDaBoleto(MensagemRetorno240());
}

// The extra 44 count only when the length is exactly 444; a detail of another length is still
// expected to have 400.
int TZUDaBancoSofisa::TamanhoDoRegistroRemessa(int, const QString& registro) const
{
    // A detail may carry the NF-e key after its 400 positions.
    return registro.startsWith(QLatin1Char('1')) && registro.size() == 444 ? 444 : 400;
}

} // namespace kiv::finance::boleto
