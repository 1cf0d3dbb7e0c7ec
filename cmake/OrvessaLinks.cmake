# Deployment values of the online links, the online page and the About page.
# Each is a cache variable: override it at configure time with -D<NAME>=<value>.
# The defaults lie under the reserved .example domain.
#
# Shape of the addresses, which the program's joiners rely on:
# - the vendor's website: its root page (Button_Web and Label3 open the same
#   address) and three pages whose address ends in a numeric query value of its
#   own (Button1, Button3, Button4: the program adds "&qq=...");
# - the vendor's second website: its root page (Button_Updata) and seven folder
#   pages (Button2, Button5 to Button10);
# - a partner website's root page (Label15).
# Root and folder pages end in "/"; the program adds "?qq=..." after the slash.

set(ORVESSA_VENDOR_BASE_ADDRESS "https://www.kelmora.example/" CACHE STRING
    "Root page of the vendor's website (Button_Web, Label3)")
set(ORVESSA_LINK_BUTTON_UPDATA "https://www.kelmora-tcm.example/" CACHE STRING
    "Root page of the vendor's second website (Button_Updata)")
set(ORVESSA_LINK_LABEL15 "https://www.xinglin-yixue.example/" CACHE STRING
    "Root page of the partner website (Label15)")

set(ORVESSA_LINK_BUTTON1 "https://www.kelmora.example/list.asp?id=12" CACHE STRING
    "Button1: page of the vendor's website with a numeric query of its own")
set(ORVESSA_LINK_BUTTON2 "https://www.kelmora-tcm.example/jingluo/" CACHE STRING
    "Button2: folder page of the vendor's second website")
set(ORVESSA_LINK_BUTTON3 "https://www.kelmora.example/list.asp?id=27" CACHE STRING
    "Button3: page of the vendor's website with a numeric query of its own")
set(ORVESSA_LINK_BUTTON4 "https://www.kelmora.example/list.asp?id=31" CACHE STRING
    "Button4: page of the vendor's website with a numeric query of its own")
set(ORVESSA_LINK_BUTTON5 "https://www.kelmora-tcm.example/guji/" CACHE STRING
    "Button5: folder page of the vendor's second website")
set(ORVESSA_LINK_BUTTON6 "https://www.kelmora-tcm.example/zhenjiu/" CACHE STRING
    "Button6: folder page of the vendor's second website")
set(ORVESSA_LINK_BUTTON7 "https://www.kelmora-tcm.example/jibing/" CACHE STRING
    "Button7: folder page of the vendor's second website")
set(ORVESSA_LINK_BUTTON8 "https://www.kelmora-tcm.example/yangsheng/" CACHE STRING
    "Button8: folder page of the vendor's second website")
set(ORVESSA_LINK_BUTTON9 "https://www.kelmora-tcm.example/shiliao/" CACHE STRING
    "Button9: folder page of the vendor's second website")
set(ORVESSA_LINK_BUTTON10 "https://www.kelmora-tcm.example/tuina/" CACHE STRING
    "Button10: folder page of the vendor's second website")

# Captions of the ten topic buttons of the online page, in the order of their
# numbers; each names the online topic service that its page offers.
set(ORVESSA_TOPIC_CAPTION1 "穴位查询" CACHE STRING "Caption of Button1")
set(ORVESSA_TOPIC_CAPTION2 "经络图解" CACHE STRING "Caption of Button2")
set(ORVESSA_TOPIC_CAPTION3 "中药查询" CACHE STRING "Caption of Button3")
set(ORVESSA_TOPIC_CAPTION4 "方剂查询" CACHE STRING "Caption of Button4")
set(ORVESSA_TOPIC_CAPTION5 "中医古籍" CACHE STRING "Caption of Button5")
set(ORVESSA_TOPIC_CAPTION6 "针灸视频" CACHE STRING "Caption of Button6")
set(ORVESSA_TOPIC_CAPTION7 "疾病查询" CACHE STRING "Caption of Button7")
set(ORVESSA_TOPIC_CAPTION8 "养生保健" CACHE STRING "Caption of Button8")
set(ORVESSA_TOPIC_CAPTION9 "食疗药膳" CACHE STRING "Caption of Button9")
set(ORVESSA_TOPIC_CAPTION10 "推拿按摩" CACHE STRING "Caption of Button10")

set(ORVESSA_PARTNER_SITE_NAME "杏林医学网" CACHE STRING
    "Name of the partner website, the caption of Label15")
set(ORVESSA_CONTACT_EMAIL "kf@klm.example" CACHE STRING
    "The vendor's contact e-mail address, shown on the About page")
set(ORVESSA_CHAT_GROUPS_TEXT "用户群：30571、30572" CACHE STRING
    "Text of the status bar's second panel: the vendor's chat groups and their numbers")

# The values become C string literals: keep them free of what would end one.
function(orvessa_check_plain_text name)
  if("${${name}}" MATCHES "[\"\\\\]" OR "${${name}}" MATCHES "\n")
    message(FATAL_ERROR "${name} must not hold a double quote, a backslash or a line break")
  endif()
endfunction()

function(orvessa_check_address name pattern what)
  orvessa_check_plain_text(${name})
  if(NOT "${${name}}" MATCHES "^https?://[^/ ?#]+/")
    message(FATAL_ERROR "${name} must be an absolute http(s) address, got '${${name}}'")
  endif()
  if(NOT "${${name}}" MATCHES "${pattern}")
    message(FATAL_ERROR "${name} must be ${what}, got '${${name}}'")
  endif()
endfunction()

set(orvessa_folder_page "^[^?# ]*/$")
set(orvessa_query_page "^[^?# ]*\\?[^# ]*=[0-9]+$")
foreach(name ORVESSA_VENDOR_BASE_ADDRESS ORVESSA_LINK_BUTTON_UPDATA ORVESSA_LINK_LABEL15
             ORVESSA_LINK_BUTTON2 ORVESSA_LINK_BUTTON5 ORVESSA_LINK_BUTTON6 ORVESSA_LINK_BUTTON7
             ORVESSA_LINK_BUTTON8 ORVESSA_LINK_BUTTON9 ORVESSA_LINK_BUTTON10)
  orvessa_check_address(${name} "${orvessa_folder_page}" "a root or folder page ending in \"/\"")
endforeach()
foreach(name ORVESSA_LINK_BUTTON1 ORVESSA_LINK_BUTTON3 ORVESSA_LINK_BUTTON4)
  orvessa_check_address(${name} "${orvessa_query_page}" "a page whose query ends in a numeric value")
endforeach()
foreach(i RANGE 1 10)
  orvessa_check_plain_text(ORVESSA_TOPIC_CAPTION${i})
endforeach()
foreach(name ORVESSA_PARTNER_SITE_NAME ORVESSA_CONTACT_EMAIL ORVESSA_CHAT_GROUPS_TEXT)
  orvessa_check_plain_text(${name})
endforeach()
