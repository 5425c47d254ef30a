/*
 * Picks the class that talks to a given city's NFS-e web service, from the provider, the layout
 * version and the own-API flag set in the component's configuration. The choice is data, not
 * branching: a constant table pairs each combination with a class name and a factory function, so
 * a new combination takes a row and the header that declares its class. GetProvider reads the
 * three settings, has Linha scan the table for the row that fits, and calls that row's factory
 * with the component. No match is an ordinary outcome reported as a null pointer, not an
 * exception, so a caller has to test the result. The table is the one thing the methods share and
 * it is never written to, so there is no set-up call and no required order between them.
 */
#include "fiscal/nfse/providers/TZUDaNFSeXProviderManager.h"

#include "fiscal/nfse/TZUDaNFSeX.h"
#include "fiscal/nfse/providers/TZUDaNFSeProviderPadraoNacional.h"
#include "fiscal/nfse/providers/TZUDaNFSeXProvider.h"
// the ABRASF version 1 cities and their later generations
#include "fiscal/nfse/providers/abaco/TZUDaNFSeProviderAbaco.h"
#include "fiscal/nfse/providers/betha/TZUDaNFSeProviderBetha.h"
#include "fiscal/nfse/providers/betha/TZUDaNFSeProviderBethaAPIPropria.h"
#include "fiscal/nfse/providers/agili/TZUDaNFSeProviderAgili.h"
#include "fiscal/nfse/providers/equiplano/TZUDaNFSeProviderEquiplano.h"
#include "fiscal/nfse/providers/eiss/TZUDaNFSeProvidereISS.h"
#include "fiscal/nfse/providers/geisweb/TZUDaNFSeProviderGeisWeb.h"
#include "fiscal/nfse/providers/giap/TZUDaNFSeProviderGiap.h"
#include "fiscal/nfse/providers/giap/TZUDaNFSeProviderGiap101.h"
#include "fiscal/nfse/providers/issbarueri/TZUDaNFSeProviderISSBarueri.h"
#include "fiscal/nfse/providers/el/TZUDaNFSeProviderEL.h"
#include "fiscal/nfse/providers/governa/TZUDaNFSeProviderGoverna.h"
#include "fiscal/nfse/providers/el/TZUDaNFSeProviderEL204.h"
#include "fiscal/nfse/providers/isscambe/TZUDaNFSeProviderISSCambe.h"
#include "fiscal/nfse/providers/isslencois/TZUDaNFSeProviderISSLencois.h"
#include "fiscal/nfse/providers/sigiss/TZUDaNFSeProviderSigISS.h"
#include "fiscal/nfse/providers/issdsf/TZUDaNFSeProviderISSDSF.h"
#include "fiscal/nfse/providers/isscampinas/TZUDaNFSeProviderISSCampinas.h"
#include "fiscal/nfse/providers/siat/TZUDaNFSeProviderSiat.h"
#include "fiscal/nfse/providers/sigissweb/TZUDaNFSeProviderSigISSWeb.h"
#include "fiscal/nfse/providers/issmap/TZUDaNFSeProviderISSMap.h"
#include "fiscal/nfse/providers/isssaopaulo/TZUDaNFSeProviderISSSaoPaulo.h"
#include "fiscal/nfse/providers/webfisco/TZUDaNFSeProviderWebFisco.h"
#include "fiscal/nfse/providers/facundo/TZUDaNFSeProviderFacundo.h"
#include "fiscal/nfse/providers/fgmaiss/TZUDaNFSeProviderFGMaiss.h"
#include "fiscal/nfse/providers/primax/TZUDaNFSeProviderPriMax.h"
#include "fiscal/nfse/providers/sam/TZUDaNFSeProviderSam.h"
#include "fiscal/nfse/providers/prescon/TZUDaNFSeProviderPrescon.h"
#include "fiscal/nfse/providers/siappa/TZUDaNFSeProviderSiappa.h"
#include "fiscal/nfse/providers/bhiss/TZUDaNFSeProviderBHISS.h"
#include "fiscal/nfse/providers/issnet/TZUDaNFSeProviderISSNet.h"
#include "fiscal/nfse/providers/issnet/TZUDaNFSeProviderISSNet204.h"
#include "fiscal/nfse/providers/issnet/TZUDaNFSeProviderISSNetAPIPropria.h"
#include "fiscal/nfse/providers/pronim/TZUDaNFSeProviderPronim.h"
#include "fiscal/nfse/providers/pronim/TZUDaNFSeProviderPronimAPIPropria.h"
#include "fiscal/nfse/providers/siltecnologia/TZUDaNFSeProviderSilTecnologia.h"
#include "fiscal/nfse/providers/siltecnologia/TZUDaNFSeProviderSilTecnologiaAPIPropria.h"
#include "fiscal/nfse/providers/simpliss/TZUDaNFSeProviderSimplISS.h"
#include "fiscal/nfse/providers/simple/TZUDaNFSeProviderSimple.h"
#include "fiscal/nfse/providers/smart4/TZUDaNFSeProviderSmart4.h"
#include "fiscal/nfse/providers/softplan/TZUDaNFSeProviderSoftPlan.h"
#include "fiscal/nfse/providers/xtrtecnologia/TZUDaNFSeProviderXTRTecnologia.h"
#include "fiscal/nfse/providers/simpliss/TZUDaNFSeProviderSimplISSAPIPropria.h"
#include "fiscal/nfse/providers/tiplan/TZUDaNFSeProviderTiplan.h"
#include "fiscal/nfse/providers/tiplan/TZUDaNFSeProviderTiplanAPIPropria.h"
#include "fiscal/nfse/providers/webiss/TZUDaNFSeProviderWebISS.h"
#include "fiscal/nfse/providers/ciga/TZUDaNFSeProviderCIGA.h"
#include "fiscal/nfse/providers/dbseller/TZUDaNFSeProviderDBSeller.h"
#include "fiscal/nfse/providers/dbseller/TZUDaNFSeProviderDBSeller204.h"
#include "fiscal/nfse/providers/dbseller/TZUDaNFSeProviderDBSellerAPIPropria.h"
#include "fiscal/nfse/providers/fisslex/TZUDaNFSeProviderFISSLex.h"
#include "fiscal/nfse/providers/genfe/TZUDaNFSeProvidergeNFe.h"
#include "fiscal/nfse/providers/ginfes/TZUDaNFSeProviderGinfes.h"
#include "fiscal/nfse/providers/govbr/TZUDaNFSeProviderGovBr.h"
#include "fiscal/nfse/providers/horus/TZUDaNFSeProviderHorus.h"
#include "fiscal/nfse/providers/isscuritiba/TZUDaNFSeProviderISSCuritiba.h"
#include "fiscal/nfse/providers/ipm/TZUDaNFSeProviderIPM.h"
#include "fiscal/nfse/providers/cta/TZUDaNFSeProviderCTA200.h"
#include "fiscal/nfse/providers/asp/TZUDaNFSeProviderAsp.h"
#include "fiscal/nfse/providers/ctaconsult/TZUDaNFSeProviderCTAConsult.h"
#include "fiscal/nfse/providers/egoverneiss/TZUDaNFSeProvidereGoverneISS.h"
#include "fiscal/nfse/providers/conam/TZUDaNFSeProviderConam.h"
#include "fiscal/nfse/providers/bauhaus/TZUDaNFSeProviderBauhaus.h"
#include "fiscal/nfse/providers/assessorpublico/TZUDaNFSeProviderAssessorPublico.h"
#include "fiscal/nfse/providers/infisc/TZUDaNFSeProviderInfisc201.h"
#include "fiscal/nfse/providers/infisc/TZUDaNFSeProviderInfisc.h"
#include "fiscal/nfse/providers/infisc/TZUDaNFSeProviderInfiscAPIPropria.h"
#include "fiscal/nfse/providers/el/TZUDaNFSeProviderELAPIPropria.h"
#include "fiscal/nfse/providers/smarapd/TZUDaNFSeProviderSmarAPD203.h"
#include "fiscal/nfse/providers/smarapd/TZUDaNFSeProviderSmarAPD.h"
#include "fiscal/nfse/providers/ipm/TZUDaNFSeProviderIPM204.h"
#include "fiscal/nfse/providers/issfortaleza/TZUDaNFSeProviderISSFortaleza.h"
#include "fiscal/nfse/providers/issintel/TZUDaNFSeProviderISSIntel.h"
#include "fiscal/nfse/providers/issnatal/TZUDaNFSeProviderISSNatal.h"
#include "fiscal/nfse/providers/issrecife/TZUDaNFSeProviderISSRecife.h"
#include "fiscal/nfse/providers/issrio/TZUDaNFSeProviderISSRio.h"
#include "fiscal/nfse/providers/isssalvador/TZUDaNFSeProviderISSSalvador.h"
#include "fiscal/nfse/providers/isssjp/TZUDaNFSeProviderISSSJP.h"
#include "fiscal/nfse/providers/kalana/TZUDaNFSeProviderKalana.h"
#include "fiscal/nfse/providers/lexsom/TZUDaNFSeProviderLexsom.h"
#include "fiscal/nfse/providers/metropolisweb/TZUDaNFSeProviderMetropolisWeb.h"
#include "fiscal/nfse/providers/nfeletronica/TZUDaNFSeProviderNFEletronica.h"
#include "fiscal/nfse/providers/nfsebrasil/TZUDaNFSeProviderNFSeBrasil.h"
#include "fiscal/nfse/providers/publica/TZUDaNFSeProviderPublica.h"
#include "fiscal/nfse/providers/speedgov/TZUDaNFSeProviderSpeedGov.h"
#include "fiscal/nfse/providers/speedgov/TZUDaNFSeProviderSpeedGovAPIPropria.h"
#include "fiscal/nfse/providers/thema/TZUDaNFSeProviderThema.h"
#include "fiscal/nfse/providers/tinus/TZUDaNFSeProviderTinus.h"
#include "fiscal/nfse/providers/tinus/TZUDaNFSeProviderTinus203.h"
// the ABRASF version 2 cities, first group, and their national-layout variants
#include "fiscal/nfse/providers/abase/TZUDaNFSeProviderABase.h"
#include "fiscal/nfse/providers/actcon/TZUDaNFSeProviderActcon.h"
#include "fiscal/nfse/providers/adm/TZUDaNFSeProviderAdm.h"
#include "fiscal/nfse/providers/adpm/TZUDaNFSeProviderADPM.h"
#include "fiscal/nfse/providers/aeg/TZUDaNFSeProviderAEG.h"
#include "fiscal/nfse/providers/agape/TZUDaNFSeProviderAgape.h"
#include "fiscal/nfse/providers/asten/TZUDaNFSeProviderAsten.h"
#include "fiscal/nfse/providers/bwsistemas/TZUDaNFSeProviderBWSistemas.h"
#include "fiscal/nfse/providers/centi/TZUDaNFSeProviderCenti.h"
#include "fiscal/nfse/providers/citta/TZUDaNFSeProviderCitta.h"
#include "fiscal/nfse/providers/citta/TZUDaNFSeProviderCittaAPIPropria.h"
#include "fiscal/nfse/providers/coplan/TZUDaNFSeProviderCoplan.h"
#include "fiscal/nfse/providers/datasmart/TZUDaNFSeProviderDataSmart.h"
#include "fiscal/nfse/providers/deiss/TZUDaNFSeProviderDeISS.h"
#include "fiscal/nfse/providers/desenvolve/TZUDaNFSeProviderDesenvolve.h"
#include "fiscal/nfse/providers/digifred/TZUDaNFSeProviderDigifred.h"
#include "fiscal/nfse/providers/digifred/TZUDaNFSeProviderDigifredAPIPropria.h"
#include "fiscal/nfse/providers/dsf/TZUDaNFSeProviderDSF.h"
#include "fiscal/nfse/providers/elmar/TZUDaNFSeProviderElmar.h"
#include "fiscal/nfse/providers/elotech/TZUDaNFSeProviderEloTech.h"
#include "fiscal/nfse/providers/ereceita/TZUDaNFSeProvidereReceita.h"
#include "fiscal/nfse/providers/etherium/TZUDaNFSeProviderEtherium.h"
#include "fiscal/nfse/providers/finteliss/TZUDaNFSeProviderfintelISS.h"
#include "fiscal/nfse/providers/fiorilli/TZUDaNFSeProviderFiorilli200.h"
#include "fiscal/nfse/providers/fiorilli/TZUDaNFSeProviderFiorilliAPIPropria.h"
#include "fiscal/nfse/providers/fisco/TZUDaNFSeProviderFisco.h"
#include "fiscal/nfse/providers/futurize/TZUDaNFSeProviderFuturize.h"
#include "fiscal/nfse/providers/gestaoiss/TZUDaNFSeProviderGestaoISS.h"
#include "fiscal/nfse/providers/giss/TZUDaNFSeProviderGiss.h"
// the ABRASF version 2 cities, second group
#include "fiscal/nfse/providers/govdigital/TZUDaNFSeProviderGovDigital.h"
#include "fiscal/nfse/providers/hm2/TZUDaNFSeProviderHM2.h"
#include "fiscal/nfse/providers/iibrasil/TZUDaNFSeProvideriiBrasil.h"
#include "fiscal/nfse/providers/isaneto/TZUDaNFSeProviderIsaneto.h"
#include "fiscal/nfse/providers/isscamacari/TZUDaNFSeProviderISSCamacari.h"
#include "fiscal/nfse/providers/issdigital/TZUDaNFSeProviderISSDigital.h"
#include "fiscal/nfse/providers/issdigital/TZUDaNFSeProviderISSDigitalAPIPropria.h"
#include "fiscal/nfse/providers/issgoiania/TZUDaNFSeProviderISSGoiania.h"
#include "fiscal/nfse/providers/issvitoria/TZUDaNFSeProviderISSVitoria.h"
#include "fiscal/nfse/providers/modernizacaopublica/TZUDaNFSeProviderModernizacaoPublica.h"
#include "fiscal/nfse/providers/modernizacaopublica/TZUDaNFSeProviderModernizacaoPublicaAPIPropria.h"
#include "fiscal/nfse/providers/isse/TZUDaNFSeProviderISSe.h"
#include "fiscal/nfse/providers/issjoinville/TZUDaNFSeProviderISSJoinville.h"
#include "fiscal/nfse/providers/isslegal/TZUDaNFSeProviderISSLegal.h"
#include "fiscal/nfse/providers/issportovelho/TZUDaNFSeProviderISSPortoVelho.h"
#include "fiscal/nfse/providers/libre/TZUDaNFSeProviderLibre.h"
#include "fiscal/nfse/providers/link3/TZUDaNFSeProviderLink3.h"
#include "fiscal/nfse/providers/megasoft/TZUDaNFSeProviderMegaSoft.h"
#include "fiscal/nfse/providers/mitra/TZUDaNFSeProviderMitra.h"
#include "fiscal/nfse/providers/neainformatica/TZUDaNFSeProviderNEAInformatica.h"
#include "fiscal/nfse/providers/notainteligente/TZUDaNFSeProviderNotaInteligente.h"
#include "fiscal/nfse/providers/prodata/TZUDaNFSeProviderProdata.h"
#include "fiscal/nfse/providers/prodaub/TZUDaNFSeProviderPRODAUB.h"
#include "fiscal/nfse/providers/publicsoft/TZUDaNFSeProviderPublicSoft.h"
#include "fiscal/nfse/providers/rlz/TZUDaNFSeProviderRLZ.h"
#include "fiscal/nfse/providers/saatri/TZUDaNFSeProviderSaatri.h"
#include "fiscal/nfse/providers/safeweb/TZUDaNFSeProviderSafeWeb.h"
#include "fiscal/nfse/providers/sh3/TZUDaNFSeProviderSH3.h"
#include "fiscal/nfse/providers/siam/TZUDaNFSeProviderSiam.h"
#include "fiscal/nfse/providers/siapnet/TZUDaNFSeProviderSiapNet.h"
#include "fiscal/nfse/providers/siapsistemas/TZUDaNFSeProviderSiapSistemas.h"
#include "fiscal/nfse/providers/sigcorp/TZUDaNFSeProviderSigCorp.h"
#include "fiscal/nfse/providers/sigep/TZUDaNFSeProviderSigep.h"
#include "fiscal/nfse/providers/sintese/TZUDaNFSeProviderSintese.h"
#include "fiscal/nfse/providers/sistemas4r/TZUDaNFSeProvider4R.h"
#include "fiscal/nfse/providers/ssinformatica/TZUDaNFSeProviderSSInformatica.h"
#include "fiscal/nfse/providers/sispmjp/TZUDaNFSeProviderSisPMJP.h"
#include "fiscal/nfse/providers/sudoeste/TZUDaNFSeProviderSudoeste.h"
#include "fiscal/nfse/providers/sysiss/TZUDaNFSeProviderSysISS.h"
#include "fiscal/nfse/providers/systempro/TZUDaNFSeProviderSystemPro.h"
#include "fiscal/nfse/providers/taxtecnologia/TZUDaNFSeProviderTaxTecnologia.h"
#include "fiscal/nfse/providers/tecnos/TZUDaNFSeProviderTecnos.h"
#include "fiscal/nfse/providers/tcheinfo/TZUDaNFSeProviderTcheInfo.h"
#include "fiscal/nfse/providers/tributus/TZUDaNFSeProviderTributus.h"
#include "fiscal/nfse/providers/versatecnologia/TZUDaNFSeProviderVersaTecnologia.h"
#include "fiscal/nfse/providers/virtual/TZUDaNFSeProviderVirtual.h"

namespace kiv::fiscal::nfse {

namespace {

using P = TnfseProvedor;
using V = TVersaoNFSe;
using A = FlagApiPropria;
// Short local name for the wildcard in a row's version column. That column is compared as an int,
// which is why rows with a definite version cast the enumerator, as in int(V::ve100), while this
// marker goes in as it is. It has to stay different from the int value of each TVersaoNFSe
// enumerator, or a row meant for that one version would start matching them all. For example
// proAdm has one row with this marker and serves any version, while proWebISS has rows for ve100
// and ve202 and nothing for the rest.
constexpr int kTodas = LinhaFabricaProvedor::kTodasVersoes;

// One class per value whatever the version and the flag; a class per listed version; or, for the
// providers with an API of their own in the national layout, the own-API class apart from the
// classes for the flag off. A version not listed gives no provider: no nearest one is looked for.
// Each layout fills in its `criar` when its class is built.
const LinhaFabricaProvedor kTabela[] = {
    {P::proPadraoNacional, A::Qualquer, kTodas, "TZUDaNFSeProviderPadraoNacional",
     &TZUDaNFSeXProvider::Criar<TZUDaNFSeProviderPadraoNacional>},
    {P::proAdm, A::Qualquer, kTodas, "TZUDaNFSeProviderAdm201",
     &TZUDaNFSeXProvider::Criar<TZUDaNFSeProviderAdm201>},
    {P::proADPM, A::Qualquer, kTodas, "TZUDaNFSeProviderADPM203",
     &TZUDaNFSeXProvider::Criar<TZUDaNFSeProviderADPM203>},
    {P::proAEG, A::Qualquer, kTodas, "TZUDaNFSeProviderAEG202",
     &TZUDaNFSeXProvider::Criar<TZUDaNFSeProviderAEG202>},
    {P::proAgape, A::Qualquer, kTodas, "TZUDaNFSeProviderAgape200",
     &TZUDaNFSeXProvider::Criar<TZUDaNFSeProviderAgape200>},
    {P::proAgili, A::Qualquer, kTodas, "TZUDaNFSeProviderAgili", &TZUDaNFSeXProvider::Criar<TZUDaNFSeProviderAgili>},
    {P::proAspec, A::Qualquer, kTodas, "TZUDaNFSeProviderAspec", &TZUDaNFSeXProvider::Criar<TZUDaNFSeProviderAspec>},
    {P::proAssessorPublico, A::Qualquer, kTodas, "TZUDaNFSeProviderAssessorPublico", &TZUDaNFSeXProvider::Criar<TZUDaNFSeProviderAssessorPublico>},
    {P::proAsten, A::Qualquer, kTodas, "TZUDaNFSeProviderAsten202",
     &TZUDaNFSeXProvider::Criar<TZUDaNFSeProviderAsten202>},
    {P::proBauhaus, A::Qualquer, kTodas, "TZUDaNFSeProviderBauhaus", &TZUDaNFSeXProvider::Criar<TZUDaNFSeProviderBauhaus>},
    {P::proBHISS, A::Qualquer, kTodas, "TZUDaNFSeProviderBHISS", &TZUDaNFSeXProvider::Criar<TZUDaNFSeProviderBHISS>},
    {P::proBWSistemas, A::Qualquer, kTodas, "TZUDaNFSeProviderBWSistemas200",
     &TZUDaNFSeXProvider::Criar<TZUDaNFSeProviderBWSistemas200>},
    {P::proCenti, A::Qualquer, kTodas, "TZUDaNFSeProviderCenti202",
     &TZUDaNFSeXProvider::Criar<TZUDaNFSeProviderCenti202>},
    {P::proCIGA, A::Qualquer, kTodas, "TZUDaNFSeProviderCIGA", &TZUDaNFSeXProvider::Criar<TZUDaNFSeProviderCIGA>},
    {P::proConam, A::Qualquer, kTodas, "TZUDaNFSeProviderConam", &TZUDaNFSeXProvider::Criar<TZUDaNFSeProviderConam>},
    {P::proContass, A::Qualquer, kTodas, "TZUDaNFSeProviderContass",
     &TZUDaNFSeXProvider::Criar<TZUDaNFSeProviderContass>},
    {P::proCTA, A::Qualquer, kTodas, "TZUDaNFSeProviderCTA200", &TZUDaNFSeXProvider::Criar<TZUDaNFSeProviderCTA200>},
    {P::proCTAConsult, A::Qualquer, kTodas, "TZUDaNFSeProviderCTAConsult", &TZUDaNFSeXProvider::Criar<TZUDaNFSeProviderCTAConsult>},
    {P::proDataSmart, A::Qualquer, kTodas, "TZUDaNFSeProviderDataSmart202",
     &TZUDaNFSeXProvider::Criar<TZUDaNFSeProviderDataSmart202>},
    {P::proDeISS, A::Qualquer, kTodas, "TZUDaNFSeProviderDeISS203",
     &TZUDaNFSeXProvider::Criar<TZUDaNFSeProviderDeISS203>},
    {P::proDesenvolve, A::Qualquer, kTodas, "TZUDaNFSeProviderDesenvolve203",
     &TZUDaNFSeXProvider::Criar<TZUDaNFSeProviderDesenvolve203>},
    {P::proeGoverneISS, A::Qualquer, kTodas, "TZUDaNFSeProvidereGoverneISS", &TZUDaNFSeXProvider::Criar<TZUDaNFSeProvidereGoverneISS>},
    {P::proeISS, A::Qualquer, kTodas, "TZUDaNFSeProvidereISS", &TZUDaNFSeXProvider::Criar<TZUDaNFSeProvidereISS>},
    {P::proElmar, A::Qualquer, kTodas, "TZUDaNFSeProviderElmar202",
     &TZUDaNFSeXProvider::Criar<TZUDaNFSeProviderElmar202>},
    {P::proEloTech, A::Qualquer, kTodas, "TZUDaNFSeProviderEloTech203",
     &TZUDaNFSeXProvider::Criar<TZUDaNFSeProviderEloTech203>},
    {P::proEquiplano, A::Qualquer, kTodas, "TZUDaNFSeProviderEquiplano", &TZUDaNFSeXProvider::Criar<TZUDaNFSeProviderEquiplano>},
    {P::proeReceita, A::Qualquer, kTodas, "TZUDaNFSeProvidereReceita202",
     &TZUDaNFSeXProvider::Criar<TZUDaNFSeProvidereReceita202>},
    {P::proFisco, A::Qualquer, kTodas, "TZUDaNFSeProviderFisco203",
     &TZUDaNFSeXProvider::Criar<TZUDaNFSeProviderFisco203>},
    {P::proFISSLex, A::Qualquer, kTodas, "TZUDaNFSeProviderFISSLex",
     &TZUDaNFSeXProvider::Criar<TZUDaNFSeProviderFISSLex>},
    {P::proFuturize, A::Qualquer, kTodas, "TZUDaNFSeProviderFuturize202",
     &TZUDaNFSeXProvider::Criar<TZUDaNFSeProviderFuturize202>},
    {P::proGeisWeb, A::Qualquer, kTodas, "TZUDaNFSeProviderGeisWeb", &TZUDaNFSeXProvider::Criar<TZUDaNFSeProviderGeisWeb>},
    {P::progeNFe, A::Qualquer, kTodas, "TZUDaNFSeProvidergeNFe", &TZUDaNFSeXProvider::Criar<TZUDaNFSeProvidergeNFe>},
    {P::proGestaoISS, A::Qualquer, kTodas, "TZUDaNFSeProviderGestaoISS202",
     &TZUDaNFSeXProvider::Criar<TZUDaNFSeProviderGestaoISS202>},
    {P::proGinfes, A::Qualquer, kTodas, "TZUDaNFSeProviderGinfes",
     &TZUDaNFSeXProvider::Criar<TZUDaNFSeProviderGinfes>},
    {P::proGiss, A::Qualquer, kTodas, "TZUDaNFSeProviderGiss204",
     &TZUDaNFSeXProvider::Criar<TZUDaNFSeProviderGiss204>},
    {P::proGovBR, A::Qualquer, kTodas, "TZUDaNFSeProviderGovBr",
     &TZUDaNFSeXProvider::Criar<TZUDaNFSeProviderGovBr>},
    {P::proGoverna, A::Qualquer, kTodas, "TZUDaNFSeProviderGoverna", &TZUDaNFSeXProvider::Criar<TZUDaNFSeProviderGoverna>},
    {P::proHM2, A::Qualquer, kTodas, "TZUDaNFSeProviderHM2203",
     &TZUDaNFSeXProvider::Criar<TZUDaNFSeProviderHM2203>},
    {P::proHorus, A::Qualquer, kTodas, "TZUDaNFSeProviderHorus",
     &TZUDaNFSeXProvider::Criar<TZUDaNFSeProviderHorus>},
    {P::proiiBrasil, A::Qualquer, kTodas, "TZUDaNFSeProvideriiBrasil204",
     &TZUDaNFSeXProvider::Criar<TZUDaNFSeProvideriiBrasil204>},
    {P::proIntertec, A::Qualquer, kTodas, "TZUDaNFSeProviderIntertec", &TZUDaNFSeXProvider::Criar<TZUDaNFSeProviderIntertec>},
    {P::proIsaneto, A::Qualquer, kTodas, "TZUDaNFSeProviderIsaneto203",
     &TZUDaNFSeXProvider::Criar<TZUDaNFSeProviderIsaneto203>},
    {P::proISSBarueri, A::Qualquer, kTodas, "TZUDaNFSeProviderISSBarueri", &TZUDaNFSeXProvider::Criar<TZUDaNFSeProviderISSBarueri>},
    {P::proISSCamacari, A::Qualquer, kTodas, "TZUDaNFSeProviderISSCamacari201",
     &TZUDaNFSeXProvider::Criar<TZUDaNFSeProviderISSCamacari201>},
    {P::proISSCambe, A::Qualquer, kTodas, "TZUDaNFSeProviderISSCambe", &TZUDaNFSeXProvider::Criar<TZUDaNFSeProviderISSCambe>},
    {P::proISSCuritiba, A::Qualquer, kTodas, "TZUDaNFSeProviderISSCuritiba",
     &TZUDaNFSeXProvider::Criar<TZUDaNFSeProviderISSCuritiba>},
    {P::proISSe, A::Qualquer, kTodas, "TZUDaNFSeProviderISSe201",
     &TZUDaNFSeXProvider::Criar<TZUDaNFSeProviderISSe201>},
    {P::proISSFortaleza, A::Qualquer, kTodas, "TZUDaNFSeProviderISSFortaleza",
     &TZUDaNFSeXProvider::Criar<TZUDaNFSeProviderISSFortaleza>},
    {P::proISSGoiania, A::Qualquer, kTodas, "TZUDaNFSeProviderISSGoiania200",
     &TZUDaNFSeXProvider::Criar<TZUDaNFSeProviderISSGoiania200>},
    {P::proISSIntel, A::Qualquer, kTodas, "TZUDaNFSeProviderISSIntel",
     &TZUDaNFSeXProvider::Criar<TZUDaNFSeProviderISSIntel>},
    {P::proISSJoinville, A::Qualquer, kTodas, "TZUDaNFSeProviderISSJoinville204",
     &TZUDaNFSeXProvider::Criar<TZUDaNFSeProviderISSJoinville204>},
    {P::proISSLegal, A::Qualquer, kTodas, "TZUDaNFSeProviderISSLegal203",
     &TZUDaNFSeXProvider::Criar<TZUDaNFSeProviderISSLegal203>},
    {P::proISSLencois, A::Qualquer, kTodas, "TZUDaNFSeProviderISSLencois", &TZUDaNFSeXProvider::Criar<TZUDaNFSeProviderISSLencois>},
    {P::proISSMap, A::Qualquer, kTodas, "TZUDaNFSeProviderISSMap", &TZUDaNFSeXProvider::Criar<TZUDaNFSeProviderISSMap>},
    {P::proISSNatal, A::Qualquer, kTodas, "TZUDaNFSeProviderISSNatal",
     &TZUDaNFSeXProvider::Criar<TZUDaNFSeProviderISSNatal>},
    {P::proISSPortoVelho, A::Qualquer, kTodas, "TZUDaNFSeProviderISSPortoVelho200",
     &TZUDaNFSeXProvider::Criar<TZUDaNFSeProviderISSPortoVelho200>},
    {P::proISSRecife, A::Qualquer, kTodas, "TZUDaNFSeProviderISSRecife",
     &TZUDaNFSeXProvider::Criar<TZUDaNFSeProviderISSRecife>},
    {P::proISSRio, A::Qualquer, kTodas, "TZUDaNFSeProviderISSRio",
     &TZUDaNFSeXProvider::Criar<TZUDaNFSeProviderISSRio>},
    {P::proISSSalvador, A::Qualquer, kTodas, "TZUDaNFSeProviderISSSalvador",
     &TZUDaNFSeXProvider::Criar<TZUDaNFSeProviderISSSalvador>},
    {P::proISSSaoPaulo, A::Qualquer, kTodas, "TZUDaNFSeProviderISSSaoPaulo", &TZUDaNFSeXProvider::Criar<TZUDaNFSeProviderISSSaoPaulo>},
    {P::proISSSJP, A::Qualquer, kTodas, "TZUDaNFSeProviderISSSJP",
     &TZUDaNFSeXProvider::Criar<TZUDaNFSeProviderISSSJP>},
    {P::proISSVitoria, A::Qualquer, kTodas, "TZUDaNFSeProviderISSVitoria200",
     &TZUDaNFSeXProvider::Criar<TZUDaNFSeProviderISSVitoria200>},
    {P::proKalana, A::Qualquer, kTodas, "TZUDaNFSeProviderKalana",
     &TZUDaNFSeXProvider::Criar<TZUDaNFSeProviderKalana>},
    {P::proLexsom, A::Qualquer, kTodas, "TZUDaNFSeProviderLexsom",
     &TZUDaNFSeXProvider::Criar<TZUDaNFSeProviderLexsom>},
    {P::proLibre, A::Qualquer, kTodas, "TZUDaNFSeProviderLibre204",
     &TZUDaNFSeXProvider::Criar<TZUDaNFSeProviderLibre204>},
    {P::proLink3, A::Qualquer, kTodas, "TZUDaNFSeProviderLink3200",
     &TZUDaNFSeXProvider::Criar<TZUDaNFSeProviderLink3200>},
    {P::proMegaSoft, A::Qualquer, kTodas, "TZUDaNFSeProviderMegaSoft200",
     &TZUDaNFSeXProvider::Criar<TZUDaNFSeProviderMegaSoft200>},
    {P::proMetropolisWeb, A::Qualquer, kTodas, "TZUDaNFSeProviderMetropolisWeb",
     &TZUDaNFSeXProvider::Criar<TZUDaNFSeProviderMetropolisWeb>},
    {P::proMitra, A::Qualquer, kTodas, "TZUDaNFSeProviderMitra200",
     &TZUDaNFSeXProvider::Criar<TZUDaNFSeProviderMitra200>},
    {P::proNEAInformatica, A::Qualquer, kTodas, "TZUDaNFSeProviderNEAInformatica200",
     &TZUDaNFSeXProvider::Criar<TZUDaNFSeProviderNEAInformatica200>},
    {P::proNFEletronica, A::Qualquer, kTodas, "TZUDaNFSeProviderNFEletronica",
     &TZUDaNFSeXProvider::Criar<TZUDaNFSeProviderNFEletronica>},
    {P::proNFSeBrasil, A::Qualquer, kTodas, "TZUDaNFSeProviderNFSeBrasil",
     &TZUDaNFSeXProvider::Criar<TZUDaNFSeProviderNFSeBrasil>},
    {P::proNotaInteligente, A::Qualquer, kTodas, "TZUDaNFSeProviderNotaInteligente200",
     &TZUDaNFSeXProvider::Criar<TZUDaNFSeProviderNotaInteligente200>},
    {P::proPrescon, A::Qualquer, kTodas, "TZUDaNFSeProviderPrescon", &TZUDaNFSeXProvider::Criar<TZUDaNFSeProviderPrescon>},
    {P::proProdata, A::Qualquer, kTodas, "TZUDaNFSeProviderProdata201",
     &TZUDaNFSeXProvider::Criar<TZUDaNFSeProviderProdata201>},
    {P::proPRODAUB, A::Qualquer, kTodas, "TZUDaNFSeProviderPRODAUB204",
     &TZUDaNFSeXProvider::Criar<TZUDaNFSeProviderPRODAUB204>},
    {P::proPublica, A::Qualquer, kTodas, "TZUDaNFSeProviderPublica",
     &TZUDaNFSeXProvider::Criar<TZUDaNFSeProviderPublica>},
    {P::proPublicSoft, A::Qualquer, kTodas, "TZUDaNFSeProviderPublicSoft203",
     &TZUDaNFSeXProvider::Criar<TZUDaNFSeProviderPublicSoft203>},
    {P::proSafeWeb, A::Qualquer, kTodas, "TZUDaNFSeProviderSafeWeb200",
     &TZUDaNFSeXProvider::Criar<TZUDaNFSeProviderSafeWeb200>},
    {P::proSH3, A::Qualquer, kTodas, "TZUDaNFSeProviderSH3200",
     &TZUDaNFSeXProvider::Criar<TZUDaNFSeProviderSH3200>},
    {P::proSiam, A::Qualquer, kTodas, "TZUDaNFSeProviderSiam200",
     &TZUDaNFSeXProvider::Criar<TZUDaNFSeProviderSiam200>},
    {P::proSiapNet, A::Qualquer, kTodas, "TZUDaNFSeProviderSiapNet200",
     &TZUDaNFSeXProvider::Criar<TZUDaNFSeProviderSiapNet200>},
    {P::proSiappa, A::Qualquer, kTodas, "TZUDaNFSeProviderSiappa", &TZUDaNFSeXProvider::Criar<TZUDaNFSeProviderSiappa>},
    {P::proSiapSistemas, A::Qualquer, kTodas, "TZUDaNFSeProviderSiapSistemas203",
     &TZUDaNFSeXProvider::Criar<TZUDaNFSeProviderSiapSistemas203>},
    {P::proSiat, A::Qualquer, kTodas, "TZUDaNFSeProviderSiat", &TZUDaNFSeXProvider::Criar<TZUDaNFSeProviderSiat>},
    {P::proSigep, A::Qualquer, kTodas, "TZUDaNFSeProviderSigep200",
     &TZUDaNFSeXProvider::Criar<TZUDaNFSeProviderSigep200>},
    {P::proSigISSWeb, A::Qualquer, kTodas, "TZUDaNFSeProviderSigISSWeb", &TZUDaNFSeXProvider::Criar<TZUDaNFSeProviderSigISSWeb>},
    {P::proSimple, A::Qualquer, kTodas, "TZUDaNFSeProviderSimple", &TZUDaNFSeXProvider::Criar<TZUDaNFSeProviderSimple>},
    {P::proSintese, A::Qualquer, kTodas, "TZUDaNFSeProviderSintese204",
     &TZUDaNFSeXProvider::Criar<TZUDaNFSeProviderSintese204>},
    {P::proSisPMJP, A::Qualquer, kTodas, "TZUDaNFSeProviderSisPMJP202",
     &TZUDaNFSeXProvider::Criar<TZUDaNFSeProviderSisPMJP202>},
    {P::proSistemas4R, A::Qualquer, kTodas, "TZUDaNFSeProvider4R200",
     &TZUDaNFSeXProvider::Criar<TZUDaNFSeProvider4R200>},
    {P::proSmart4, A::Qualquer, kTodas, "TZUDaNFSeProviderSmart4", &TZUDaNFSeXProvider::Criar<TZUDaNFSeProviderSmart4>},
    {P::proSoftPlan, A::Qualquer, kTodas, "TZUDaNFSeProviderSoftPlan", &TZUDaNFSeXProvider::Criar<TZUDaNFSeProviderSoftPlan>},
    {P::proSSInformatica, A::Qualquer, kTodas, "TZUDaNFSeProviderSSInformatica203",
     &TZUDaNFSeXProvider::Criar<TZUDaNFSeProviderSSInformatica203>},
    {P::proSysISS, A::Qualquer, kTodas, "TZUDaNFSeProviderSysISS202",
     &TZUDaNFSeXProvider::Criar<TZUDaNFSeProviderSysISS202>},
    {P::proSystemPro, A::Qualquer, kTodas, "TZUDaNFSeProviderSystemPro201",
     &TZUDaNFSeXProvider::Criar<TZUDaNFSeProviderSystemPro201>},
    {P::proTaxTecnologia, A::Qualquer, kTodas, "TZUDaNFSeProviderTaxTecnologia204",
     &TZUDaNFSeXProvider::Criar<TZUDaNFSeProviderTaxTecnologia204>},
    {P::proTcheInfo, A::Qualquer, kTodas, "TZUDaNFSeProviderTcheInfo204",
     &TZUDaNFSeXProvider::Criar<TZUDaNFSeProviderTcheInfo204>},
    {P::proTecnos, A::Qualquer, kTodas, "TZUDaNFSeProviderTecnos201",
     &TZUDaNFSeXProvider::Criar<TZUDaNFSeProviderTecnos201>},
    {P::proThema, A::Qualquer, kTodas, "TZUDaNFSeProviderThema",
     &TZUDaNFSeXProvider::Criar<TZUDaNFSeProviderThema>},
    {P::proTributus, A::Qualquer, kTodas, "TZUDaNFSeProviderTributus204",
     &TZUDaNFSeXProvider::Criar<TZUDaNFSeProviderTributus204>},
    {P::proVirtual, A::Qualquer, kTodas, "TZUDaNFSeProviderVirtual202",
     &TZUDaNFSeXProvider::Criar<TZUDaNFSeProviderVirtual202>},
    {P::proXTRTecnologia, A::Qualquer, kTodas, "TZUDaNFSeProviderXTRTecnologia",
     &TZUDaNFSeXProvider::Criar<TZUDaNFSeProviderXTRTecnologia>},
    {P::proAbaco, A::Qualquer, int(V::ve100), "TZUDaNFSeProviderAbaco",
     &TZUDaNFSeXProvider::Criar<TZUDaNFSeProviderAbaco>},
    {P::proAbaco, A::Qualquer, int(V::ve101), "TZUDaNFSeProviderAbaco101",
     &TZUDaNFSeXProvider::Criar<TZUDaNFSeProviderAbaco101>},
    {P::proAbaco, A::Qualquer, int(V::ve204), "TZUDaNFSeProviderAbaco204",
     &TZUDaNFSeXProvider::Criar<TZUDaNFSeProviderAbaco204>},
    {P::proABase, A::Ligada, kTodas, "TZUDaNFSeProviderABaseAPIPropria",
     &TZUDaNFSeXProvider::Criar<TZUDaNFSeProviderABaseAPIPropria>},
    {P::proABase, A::Desligada, kTodas, "TZUDaNFSeProviderABase201", &TZUDaNFSeXProvider::Criar<TZUDaNFSeProviderABase201>},
    {P::proActcon, A::Qualquer, int(V::ve201), "TZUDaNFSeProviderActcon201",
     &TZUDaNFSeXProvider::Criar<TZUDaNFSeProviderActcon201>},
    {P::proActcon, A::Qualquer, int(V::ve202), "TZUDaNFSeProviderActcon202",
     &TZUDaNFSeXProvider::Criar<TZUDaNFSeProviderActcon202>},
    {P::proBetha, A::Ligada, kTodas, "TZUDaNFSeProviderBethaAPIPropria",
     &TZUDaNFSeXProvider::Criar<TZUDaNFSeProviderBethaAPIPropria>},
    {P::proBetha, A::Desligada, int(V::ve100), "TZUDaNFSeProviderBetha",
     &TZUDaNFSeXProvider::Criar<TZUDaNFSeProviderBetha>},
    {P::proBetha, A::Desligada, int(V::ve202), "TZUDaNFSeProviderBetha202",
     &TZUDaNFSeXProvider::Criar<TZUDaNFSeProviderBetha202>},
    {P::proCitta, A::Ligada, kTodas, "TZUDaNFSeProviderCittaAPIPropria",
     &TZUDaNFSeXProvider::Criar<TZUDaNFSeProviderCittaAPIPropria>},
    {P::proCitta, A::Desligada, kTodas, "TZUDaNFSeProviderCitta203",
     &TZUDaNFSeXProvider::Criar<TZUDaNFSeProviderCitta203>},
    {P::proCoplan, A::Ligada, kTodas, "TZUDaNFSeProviderCoplanAPIPropria",
     &TZUDaNFSeXProvider::Criar<TZUDaNFSeProviderCoplanAPIPropria>},
    {P::proCoplan, A::Desligada, kTodas, "TZUDaNFSeProviderCoplan201",
     &TZUDaNFSeXProvider::Criar<TZUDaNFSeProviderCoplan201>},
    {P::proDBSeller, A::Ligada, kTodas, "TZUDaNFSeProviderDBSellerAPIPropria",
     &TZUDaNFSeXProvider::Criar<TZUDaNFSeProviderDBSellerAPIPropria>},
    {P::proDBSeller, A::Desligada, int(V::ve100), "TZUDaNFSeProviderDBSeller",
     &TZUDaNFSeXProvider::Criar<TZUDaNFSeProviderDBSeller>},
    {P::proDBSeller, A::Desligada, int(V::ve204), "TZUDaNFSeProviderDBSeller204",
     &TZUDaNFSeXProvider::Criar<TZUDaNFSeProviderDBSeller204>},
    {P::proDigifred, A::Ligada, kTodas, "TZUDaNFSeProviderDigifredAPIPropria",
     &TZUDaNFSeXProvider::Criar<TZUDaNFSeProviderDigifredAPIPropria>},
    {P::proDigifred, A::Desligada, kTodas, "TZUDaNFSeProviderDigifred200",
     &TZUDaNFSeXProvider::Criar<TZUDaNFSeProviderDigifred200>},
    {P::proDSF, A::Ligada, kTodas, "TZUDaNFSeProviderDSFAPIPropria",
     &TZUDaNFSeXProvider::Criar<TZUDaNFSeProviderDSFAPIPropria>},
    {P::proDSF, A::Desligada, int(V::ve100), "TZUDaNFSeProviderDSF",
     &TZUDaNFSeXProvider::Criar<TZUDaNFSeProviderDSF>},
    {P::proDSF, A::Desligada, int(V::ve200), "TZUDaNFSeProviderDSF200",
     &TZUDaNFSeXProvider::Criar<TZUDaNFSeProviderDSF200>},
    {P::proDSF, A::Desligada, int(V::ve203), "TZUDaNFSeProviderDSF203",
     &TZUDaNFSeXProvider::Criar<TZUDaNFSeProviderDSF203>},
    {P::proEL, A::Ligada, kTodas, "TZUDaNFSeProviderELAPIPropria", &TZUDaNFSeXProvider::Criar<TZUDaNFSeProviderELAPIPropria>},
    {P::proEL, A::Desligada, int(V::ve100), "TZUDaNFSeProviderEL", &TZUDaNFSeXProvider::Criar<TZUDaNFSeProviderEL>},
    {P::proEL, A::Desligada, int(V::ve204), "TZUDaNFSeProviderEL204", &TZUDaNFSeXProvider::Criar<TZUDaNFSeProviderEL204>},
    {P::proEtherium, A::Qualquer, int(V::ve203), "TZUDaNFSeProviderEtherium203",
     &TZUDaNFSeXProvider::Criar<TZUDaNFSeProviderEtherium203>},
    {P::proEtherium, A::Qualquer, int(V::ve204), "TZUDaNFSeProviderEtherium204",
     &TZUDaNFSeXProvider::Criar<TZUDaNFSeProviderEtherium204>},
    {P::proFacundo, A::Qualquer, int(V::ve100), "TZUDaNFSeProviderFacundo", &TZUDaNFSeXProvider::Criar<TZUDaNFSeProviderFacundo>},
    {P::proFacundo, A::Qualquer, int(V::ve101), "TZUDaNFSeProviderFacundo101", &TZUDaNFSeXProvider::Criar<TZUDaNFSeProviderFacundo101>},
    {P::proFGMaiss, A::Qualquer, int(V::ve100), "TZUDaNFSeProviderFGMaiss", &TZUDaNFSeXProvider::Criar<TZUDaNFSeProviderFGMaiss>},
    {P::proFGMaiss, A::Qualquer, int(V::ve101), "TZUDaNFSeProviderFGMaiss101", &TZUDaNFSeXProvider::Criar<TZUDaNFSeProviderFGMaiss101>},
    {P::profintelISS, A::Qualquer, int(V::ve200), "TZUDaNFSeProviderfintelISS200",
     &TZUDaNFSeXProvider::Criar<TZUDaNFSeProviderfintelISS200>},
    {P::profintelISS, A::Qualquer, int(V::ve202), "TZUDaNFSeProviderfintelISS202",
     &TZUDaNFSeXProvider::Criar<TZUDaNFSeProviderfintelISS202>},
    {P::profintelISS, A::Qualquer, int(V::ve204), "TZUDaNFSeProviderfintelISS204",
     &TZUDaNFSeXProvider::Criar<TZUDaNFSeProviderfintelISS204>},
    {P::proFiorilli, A::Ligada, int(V::ve100), "TZUDaNFSeProviderFiorilliAPIPropria",
     &TZUDaNFSeXProvider::Criar<TZUDaNFSeProviderFiorilliAPIPropria>},
    {P::proFiorilli, A::Ligada, int(V::ve101), "TZUDaNFSeProviderFiorilliAPIPropria101",
     &TZUDaNFSeXProvider::Criar<TZUDaNFSeProviderFiorilliAPIPropria101>},
    {P::proFiorilli, A::Desligada, kTodas, "TZUDaNFSeProviderFiorilli200",
     &TZUDaNFSeXProvider::Criar<TZUDaNFSeProviderFiorilli200>},
    {P::proGiap, A::Qualquer, int(V::ve100), "TZUDaNFSeProviderGiap", &TZUDaNFSeXProvider::Criar<TZUDaNFSeProviderGiap>},
    {P::proGiap, A::Qualquer, int(V::ve101), "TZUDaNFSeProviderGiap101", &TZUDaNFSeXProvider::Criar<TZUDaNFSeProviderGiap101>},
    {P::proGovDigital, A::Qualquer, int(V::ve200), "TZUDaNFSeProviderGovDigital200",
     &TZUDaNFSeXProvider::Criar<TZUDaNFSeProviderGovDigital200>},
    {P::proGovDigital, A::Qualquer, int(V::ve201), "TZUDaNFSeProviderGovDigital201",
     &TZUDaNFSeXProvider::Criar<TZUDaNFSeProviderGovDigital201>},
    {P::proInfisc, A::Ligada, kTodas, "TZUDaNFSeProviderInfiscAPIPropria", &TZUDaNFSeXProvider::Criar<TZUDaNFSeProviderInfiscAPIPropria>},
    {P::proInfisc, A::Desligada, int(V::ve100), "TZUDaNFSeProviderInfisc", &TZUDaNFSeXProvider::Criar<TZUDaNFSeProviderInfisc>},
    {P::proInfisc, A::Desligada, int(V::ve101), "TZUDaNFSeProviderInfisc101", &TZUDaNFSeXProvider::Criar<TZUDaNFSeProviderInfisc101>},
    {P::proInfisc, A::Desligada, int(V::ve201), "TZUDaNFSeProviderInfisc201", &TZUDaNFSeXProvider::Criar<TZUDaNFSeProviderInfisc201>},
    {P::proInfisc, A::Desligada, int(V::ve203), "TZUDaNFSeProviderInfisc203", &TZUDaNFSeXProvider::Criar<TZUDaNFSeProviderInfisc203>},
    {P::proIPM, A::Qualquer, int(V::ve100), "TZUDaNFSeProviderIPM", &TZUDaNFSeXProvider::Criar<TZUDaNFSeProviderIPM>},
    {P::proIPM, A::Qualquer, int(V::ve101), "TZUDaNFSeProviderIPM101", &TZUDaNFSeXProvider::Criar<TZUDaNFSeProviderIPM101>},
    {P::proIPM, A::Qualquer, int(V::ve204), "TZUDaNFSeProviderIPM204", &TZUDaNFSeXProvider::Criar<TZUDaNFSeProviderIPM204>},
    {P::proISSCampinas, A::Qualquer, int(V::ve100), "TZUDaNFSeProviderISSCampinas", &TZUDaNFSeXProvider::Criar<TZUDaNFSeProviderISSCampinas>},
    {P::proISSCampinas, A::Qualquer, int(V::ve203), "TZUDaNFSeProviderISSCampinas203", &TZUDaNFSeXProvider::Criar<TZUDaNFSeProviderISSCampinas203>},
    {P::proISSDigital, A::Ligada, kTodas, "TZUDaNFSeProviderISSDigitalAPIPropria",
     &TZUDaNFSeXProvider::Criar<TZUDaNFSeProviderISSDigitalAPIPropria>},
    {P::proISSDigital, A::Desligada, kTodas, "TZUDaNFSeProviderISSDigital200",
     &TZUDaNFSeXProvider::Criar<TZUDaNFSeProviderISSDigital200>},
    {P::proISSDSF, A::Qualquer, int(V::ve100), "TZUDaNFSeProviderISSDSF", &TZUDaNFSeXProvider::Criar<TZUDaNFSeProviderISSDSF>},
    {P::proISSDSF, A::Qualquer, int(V::ve203), "TZUDaNFSeProviderISSDSF203", &TZUDaNFSeXProvider::Criar<TZUDaNFSeProviderISSDSF203>},
    {P::proISSNet, A::Ligada, kTodas, "TZUDaNFSeProviderISSNetAPIPropria",
     &TZUDaNFSeXProvider::Criar<TZUDaNFSeProviderISSNetAPIPropria>},
    {P::proISSNet, A::Desligada, int(V::ve100), "TZUDaNFSeProviderISSNet",
     &TZUDaNFSeXProvider::Criar<TZUDaNFSeProviderISSNet>},
    {P::proISSNet, A::Desligada, int(V::ve204), "TZUDaNFSeProviderISSNet204",
     &TZUDaNFSeXProvider::Criar<TZUDaNFSeProviderISSNet204>},
    {P::proModernizacaoPublica, A::Ligada, kTodas, "TZUDaNFSeProviderModernizacaoPublicaAPIPropria",
     &TZUDaNFSeXProvider::Criar<TZUDaNFSeProviderModernizacaoPublicaAPIPropria>},
    {P::proModernizacaoPublica, A::Desligada, kTodas, "TZUDaNFSeProviderModernizacaoPublica202",
     &TZUDaNFSeXProvider::Criar<TZUDaNFSeProviderModernizacaoPublica202>},
    {P::proPriMax, A::Qualquer, int(V::ve100), "TZUDaNFSeProviderPriMax", &TZUDaNFSeXProvider::Criar<TZUDaNFSeProviderPriMax>},
    {P::proPriMax, A::Qualquer, int(V::ve101), "TZUDaNFSeProviderPriMax101", &TZUDaNFSeXProvider::Criar<TZUDaNFSeProviderPriMax101>},
    {P::proPronim, A::Ligada, kTodas, "TZUDaNFSeProviderPronimAPIPropria",
     &TZUDaNFSeXProvider::Criar<TZUDaNFSeProviderPronimAPIPropria>},
    {P::proPronim, A::Desligada, int(V::ve100), "TZUDaNFSeProviderPronim", &TZUDaNFSeXProvider::Criar<TZUDaNFSeProviderPronim>},
    {P::proPronim, A::Desligada, int(V::ve202), "TZUDaNFSeProviderPronim202",
     &TZUDaNFSeXProvider::Criar<TZUDaNFSeProviderPronim202>},
    {P::proPronim, A::Desligada, int(V::ve203), "TZUDaNFSeProviderPronim203",
     &TZUDaNFSeXProvider::Criar<TZUDaNFSeProviderPronim203>},
    {P::proRLZ, A::Ligada, kTodas, "TZUDaNFSeProviderRLZAPIPropria",
     &TZUDaNFSeXProvider::Criar<TZUDaNFSeProviderRLZAPIPropria>},
    {P::proRLZ, A::Desligada, int(V::ve100), "TZUDaNFSeProviderRLZ", &TZUDaNFSeXProvider::Criar<TZUDaNFSeProviderRLZ>},
    {P::proRLZ, A::Desligada, int(V::ve203), "TZUDaNFSeProviderRLZ203",
     &TZUDaNFSeXProvider::Criar<TZUDaNFSeProviderRLZ203>},
    {P::proSam, A::Qualquer, int(V::ve100), "TZUDaNFSeProviderSam", &TZUDaNFSeXProvider::Criar<TZUDaNFSeProviderSam>},
    {P::proSam, A::Qualquer, int(V::ve101), "TZUDaNFSeProviderSam101", &TZUDaNFSeXProvider::Criar<TZUDaNFSeProviderSam101>},
    {P::proSaatri, A::Qualquer, int(V::ve201), "TZUDaNFSeProviderSaatri201",
     &TZUDaNFSeXProvider::Criar<TZUDaNFSeProviderSaatri201>},
    {P::proSaatri, A::Qualquer, int(V::ve203), "TZUDaNFSeProviderSaatri203",
     &TZUDaNFSeXProvider::Criar<TZUDaNFSeProviderSaatri203>},
    {P::proSigCorp, A::Qualquer, int(V::ve203), "TZUDaNFSeProviderSigCorp203",
     &TZUDaNFSeXProvider::Criar<TZUDaNFSeProviderSigCorp203>},
    {P::proSigCorp, A::Qualquer, int(V::ve204), "TZUDaNFSeProviderSigCorp204",
     &TZUDaNFSeXProvider::Criar<TZUDaNFSeProviderSigCorp204>},
    {P::proSigISS, A::Qualquer, int(V::ve100), "TZUDaNFSeProviderSigISS", &TZUDaNFSeXProvider::Criar<TZUDaNFSeProviderSigISS>},
    {P::proSigISS, A::Qualquer, int(V::ve101), "TZUDaNFSeProviderSigISS101", &TZUDaNFSeXProvider::Criar<TZUDaNFSeProviderSigISS101>},
    {P::proSigISS, A::Qualquer, int(V::ve103), "TZUDaNFSeProviderSigISS103", &TZUDaNFSeXProvider::Criar<TZUDaNFSeProviderSigISS103>},
    {P::proSilTecnologia, A::Ligada, kTodas, "TZUDaNFSeProviderSilTecnologiaAPIPropria",
     &TZUDaNFSeXProvider::Criar<TZUDaNFSeProviderSilTecnologiaAPIPropria>},
    {P::proSilTecnologia, A::Desligada, int(V::ve100), "TZUDaNFSeProviderSilTecnologia",
     &TZUDaNFSeXProvider::Criar<TZUDaNFSeProviderSilTecnologia>},
    {P::proSilTecnologia, A::Desligada, int(V::ve203), "TZUDaNFSeProviderSilTecnologia203",
     &TZUDaNFSeXProvider::Criar<TZUDaNFSeProviderSilTecnologia203>},
    {P::proSimplISS, A::Ligada, kTodas, "TZUDaNFSeProviderSimplISSAPIPropria",
     &TZUDaNFSeXProvider::Criar<TZUDaNFSeProviderSimplISSAPIPropria>},
    {P::proSimplISS, A::Desligada, int(V::ve100), "TZUDaNFSeProviderSimplISS",
     &TZUDaNFSeXProvider::Criar<TZUDaNFSeProviderSimplISS>},
    {P::proSimplISS, A::Desligada, int(V::ve203), "TZUDaNFSeProviderSimplISS203",
     &TZUDaNFSeXProvider::Criar<TZUDaNFSeProviderSimplISS203>},
    {P::proSmarAPD, A::Qualquer, int(V::ve100), "TZUDaNFSeProviderSmarAPD", &TZUDaNFSeXProvider::Criar<TZUDaNFSeProviderSmarAPD>},
    {P::proSmarAPD, A::Qualquer, int(V::ve203), "TZUDaNFSeProviderSmarAPD203", &TZUDaNFSeXProvider::Criar<TZUDaNFSeProviderSmarAPD203>},
    {P::proSmarAPD, A::Qualquer, int(V::ve204), "TZUDaNFSeProviderSmarAPD204", &TZUDaNFSeXProvider::Criar<TZUDaNFSeProviderSmarAPD204>},
    {P::proSpeedGov, A::Ligada, kTodas, "TZUDaNFSeProviderSpeedGovAPIPropria",
     &TZUDaNFSeXProvider::Criar<TZUDaNFSeProviderSpeedGovAPIPropria>},
    {P::proSpeedGov, A::Desligada, kTodas, "TZUDaNFSeProviderSpeedGov",
     &TZUDaNFSeXProvider::Criar<TZUDaNFSeProviderSpeedGov>},
    {P::proSudoeste, A::Qualquer, int(V::ve202), "TZUDaNFSeProviderSudoeste202",
     &TZUDaNFSeXProvider::Criar<TZUDaNFSeProviderSudoeste202>},
    {P::proSudoeste, A::Qualquer, int(V::ve302), "TZUDaNFSeProviderSudoeste302",
     &TZUDaNFSeXProvider::Criar<TZUDaNFSeProviderSudoeste302>},
    {P::proTinus, A::Qualquer, int(V::ve100), "TZUDaNFSeProviderTinus", &TZUDaNFSeXProvider::Criar<TZUDaNFSeProviderTinus>},
    {P::proTinus, A::Qualquer, int(V::ve101), "TZUDaNFSeProviderTinus", &TZUDaNFSeXProvider::Criar<TZUDaNFSeProviderTinus>},
    {P::proTinus, A::Qualquer, int(V::ve102), "TZUDaNFSeProviderTinus102",
     &TZUDaNFSeXProvider::Criar<TZUDaNFSeProviderTinus102>},
    {P::proTinus, A::Qualquer, int(V::ve203), "TZUDaNFSeProviderTinus203",
     &TZUDaNFSeXProvider::Criar<TZUDaNFSeProviderTinus203>},
    {P::proTiplan, A::Ligada, kTodas, "TZUDaNFSeProviderTiplanAPIPropria",
     &TZUDaNFSeXProvider::Criar<TZUDaNFSeProviderTiplanAPIPropria>},
    {P::proTiplan, A::Desligada, int(V::ve100), "TZUDaNFSeProviderTiplan", &TZUDaNFSeXProvider::Criar<TZUDaNFSeProviderTiplan>},
    {P::proTiplan, A::Desligada, int(V::ve203), "TZUDaNFSeProviderTiplan203",
     &TZUDaNFSeXProvider::Criar<TZUDaNFSeProviderTiplan203>},
    {P::proVersaTecnologia, A::Qualquer, int(V::ve200), "TZUDaNFSeProviderVersaTecnologia200",
     &TZUDaNFSeXProvider::Criar<TZUDaNFSeProviderVersaTecnologia200>},
    {P::proVersaTecnologia, A::Qualquer, int(V::ve201), "TZUDaNFSeProviderVersaTecnologia201",
     &TZUDaNFSeXProvider::Criar<TZUDaNFSeProviderVersaTecnologia201>},
    {P::proVersaTecnologia, A::Qualquer, int(V::ve202), "TZUDaNFSeProviderVersaTecnologia202",
     &TZUDaNFSeXProvider::Criar<TZUDaNFSeProviderVersaTecnologia202>},
    {P::proVersaTecnologia, A::Qualquer, int(V::ve204), "TZUDaNFSeProviderVersaTecnologia204",
     &TZUDaNFSeXProvider::Criar<TZUDaNFSeProviderVersaTecnologia204>},
    {P::proWebFisco, A::Qualquer, int(V::ve100), "TZUDaNFSeProviderWebFisco", &TZUDaNFSeXProvider::Criar<TZUDaNFSeProviderWebFisco>},
    {P::proWebFisco, A::Qualquer, int(V::ve101), "TZUDaNFSeProviderWebFisco101", &TZUDaNFSeXProvider::Criar<TZUDaNFSeProviderWebFisco101>},
    {P::proWebISS, A::Qualquer, int(V::ve100), "TZUDaNFSeProviderWebISS",
     &TZUDaNFSeXProvider::Criar<TZUDaNFSeProviderWebISS>},
    {P::proWebISS, A::Qualquer, int(V::ve202), "TZUDaNFSeProviderWebISS202",
     &TZUDaNFSeXProvider::Criar<TZUDaNFSeProviderWebISS202>},
};

} // namespace

// Exposes the whole table as a read-only view, without copying rows. The span points at an array
// with static storage, so it and pointers taken from it stay usable for the rest of the program,
// and the caller frees nothing. Rows come in the order they are written, and a provider can own
// several: proInfisc has five, one for the flag on and four versions for the flag off. Code that
// wants one entry per provider therefore has to group them itself, and code that wants the row for
// a configuration should go through Linha, which applies the wildcards.
std::span<const LinhaFabricaProvedor> TZUDaNFSeXProviderManager::Tabela() { return kTabela; }

// Finds the row for a provider, version and flag by a linear scan, and gives back a pointer into
// the table, or null when nothing fits. Nothing is created here, so it also serves to ask whether
// a combination is supported, or which class name goes with it, without a component at hand. The
// pointer is to static data: it must not be deleted and does not expire. With proBetha, ve202 and
// the flag off, the scan passes the own-API row and the ve100 row and returns the one for
// TZUDaNFSeProviderBetha202; with the flag on it returns the own-API row whatever the version.
const LinhaFabricaProvedor* TZUDaNFSeXProviderManager::Linha(TnfseProvedor provedor, TVersaoNFSe versao,
                                                             bool apiPropria)
{
    // The first row that fits wins, so order would matter if two rows could fit the same request.
    // As the table stands they cannot: a provider has either a single row open to everything, or
    // rows kept apart by flag or by version. Keep it that way when adding rows, because a wildcard
    // row placed above a specific one for the same provider would hide it without any error. The
    // loop variable has to remain a reference, since its address is returned below; a copy would
    // leave the caller with a dangling pointer.
    for (const LinhaFabricaProvedor& l : kTabela) {
        if (l.provedor != provedor)
            continue;
        // A row marked Qualquer accepts either state of the flag. For the others, the inner
        // comparison turns the row's mark into a bool, true for Ligada and false for Desligada,
        // and that must equal the requested flag. With apiPropria true, a Ligada row gives true ==
        // true and passes, while a Desligada row gives false == true and fails; with apiPropria
        // false the two results swap. The parentheses are needed: without them the equality
        // operators would group from the left within the same chain, which is harder to read and
        // easy to break when edited. The flag is thus ignored, not refused, for providers whose
        // rows are all Qualquer.
        const bool apiServe = l.api == A::Qualquer || (l.api == A::Ligada) == apiPropria;
        // The version must be equal to the row's, unless the row holds the wildcard; there is no
        // ordering and no fallback to a lower or higher version. A provider with rows for ve100
        // and ve204, such as proISSNet with the flag off, gives nothing for ve203. Where one class
        // covers two versions, the table repeats it: proTinus names TZUDaNFSeProviderTinus on both
        // its ve100 and ve101 rows.
        const bool versaoServe = l.versao == kTodas || l.versao == int(versao);
        // Both conditions have to hold on the same row, so a version that exists only for the
        // other flag state does not count. proFiorilli shows it: with the flag on there are rows
        // for ve100 and ve101 only, so ve200 with the flag on finds nothing, although the flag-off
        // row accepts every version. When one condition fails the scan goes on, because a later
        // row of the same provider may still fit.
        if (apiServe && versaoServe)
            return &l;
    }
    // Reached when the provider has no row, or has rows but none for this version and flag. The
    // two cases look the same to the caller; telling them apart means going through Tabela for any
    // row with that provider.
    return nullptr;
}

// Turns the component's current configuration into a provider object. It keeps no cache: each call
// reads the settings again, repeats the search and runs the factory, so a change of provider,
// version or flag takes effect on the next call and does not alter what an earlier call returned.
// Code that has to work with one and the same object should hold on to the shared pointer it
// receives. The result is null when the configuration matches no row, so it must be tested before
// use.
std::shared_ptr<IZUDaNFSeXProvider> TZUDaNFSeXProviderManager::GetProvider(TZUDaNFSeX& ZUDaNFSe)
{
    // The general settings hold all three search keys, so they must be filled in before this
    // method is called. Binding by reference avoids naming a second copy of them here.
    const TGeralConfNFSe& g = ZUDaNFSe.Configuracoes().Geral();
    // The three values go in just as configured, with no defaulting or correction on the way. An
    // odd mix, such as proDSF with the flag off and ve204, is therefore not adjusted to the
    // nearest row (ve203) but comes back as null. For proGinfes, by contrast, the version and the
    // flag make no difference, as its single row accepts everything.
    const LinhaFabricaProvedor* l = Linha(g.Provedor, g.Versao(), g.APIPropria());
    // The order of the two tests matters: the row pointer has to be checked before its member is
    // read. The second test covers a row that names a class but carries no factory, which would
    // otherwise mean calling through an empty target. The rows in the table all supply a Criar
    // instantiation, so at present a null result from this line means that no row matched. Either
    // way the caller sees the same null, with no hint of which test stopped it.
    if (!l || !l->criar)
        return nullptr;
    // The factory is the row's own instantiation of TZUDaNFSeXProvider::Criar, so the concrete
    // class is settled by the table and the caller sees only the IZUDaNFSeXProvider interface. It
    // is given the component's plain address, never null because it comes from a reference. That
    // address transfers no ownership: the component still belongs to the caller, and the shared
    // pointer returned here governs the lifetime of the provider alone. Whatever the factory
    // returns is passed on unchanged, and an exception thrown inside it would reach the caller,
    // since nothing here catches it.
    return l->criar(&ZUDaNFSe);
}

} // namespace kiv::fiscal::nfse
