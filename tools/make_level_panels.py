#!/usr/bin/env python3
"""Writes the four level panel templates, data/templates/panels/{check_point,
fail, pause, win}_panel.json: bottom sheets over a dimmed level, above the
banner and clear of the MREC each panel asks for at the top of the screen,
with the title and message on the left and the buttons on the right; each
button calls its handler on the panel at the template's root. Standard
library only: run it, commit what it writes.
"""
import json, os
OUT = os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))), "data", "templates", "panels")
def rt(amin=(0.5,0.5), amax=(0.5,0.5), pos=(0,0), size=(0,0)):
    return {"type":"RectTransform","anchorMin":list(amin),"anchorMax":list(amax),"anchoredPosition":list(pos),"sizeDelta":list(size)}
FULL=rt((0,0),(1,1))
WHITE=[1,1,1,1]
# Texts shrink to fit their boxes (down to `least`) and keep a dark outline, so
# they read over the dimmed level at any screen shape.
OUTLINE={"outlineWidth":2.5,"outlineColor":[0.02,0.04,0.1,1]}
def text(name, t, size, amin, amax, color=WHITE, align="MiddleLeft", least=24, style="Normal"):
    return {"name":name,"components":[rt(amin,amax),dict({"type":"Text","text":t,"fontSize":size,"fontStyle":style,"color":list(color),"alignment":align,
            "enableAutoSizing":True,"fontSizeMin":least,"fontSizeMax":size},**OUTLINE)]}
SPRITES="sprites/ui/"
# Each button's icon, by the handler it calls.
ICONS={"ContinueButton":"icon_next","RestartButton":"icon_restart","SkipWithAdButton":"icon_video",
       "SkipWithTicketsButton":"icon_skip","Home":"icon_home","Settings":"icon_settings","Resume":"icon_play","Next":"icon_next"}
def button(name, label, amin, amax, method, color):
    # A nine-sliced frame in the button's colour, its icon on the left, the label beside it.
    return {"name":name,"components":[rt(amin,amax),{"type":"Image","sprite":SPRITES+"frame_button.png","imageType":"Sliced",
             "pixelsPerUnitMultiplier":1.4,"color":list(color)},
            {"type":"Button","onClick":[{"target":".","component":None,"method":method}]}],
            "children":[{"name":"Icon","components":[rt((0,0.5),(0,0.5),(58,3),(64,64)),{"type":"Image","sprite":SPRITES+ICONS[method]+".png","raycastTarget":False}]},
                        {"name":"Label","components":[rt((0,0),(1,1),(40,3),(-100,-16)),dict({"type":"Text","text":label,"fontSize":48,"fontStyle":"Bold","color":WHITE,
                         "alignment":"MiddleCenter","enableAutoSizing":True,"fontSizeMin":22,"fontSizeMax":48},**OUTLINE)]}]}
def buttons(specs, panel, left=0.46, right=0.975):
    n=len(specs); gap=0.015; w=(right-left-gap*(n-1))/n
    out=[]
    for i,(name,label,method,color) in enumerate(specs):
        x=left+i*(w+gap)
        b=button(name,label,(x,0.22),(x+w,0.78),method,color)
        b["components"][2]["onClick"][0]["component"]=panel
        out.append(b)
    return out
def window(accent, items, height=280):
    # A bottom sheet above the banner: the MREC the panel asks for stands at
    # the top of the screen, so the panel keeps clear of it in either orientation.
    return {"name":"Window","components":[rt((0.05,0),(0.95,0),(0,140+height/2),(0,height)),{"type":"Image","sprite":SPRITES+"frame_panel.png",
             "imageType":"Sliced","pixelsPerUnitMultiplier":1.2,"color":[0.07,0.1,0.2,0.96]}],
            "children":[{"name":"Accent","components":[rt((0,1),(1,1),(0,-14),(-70,10)),{"type":"Image","sprite":SPRITES+"frame_bar.png",
             "imageType":"Sliced","pixelsPerUnitMultiplier":3.2,"color":list(accent)}]}]+items}
def panel(name, comp, win, extra_children=()):
    return {"name":name,"layer":"UI","components":[FULL, comp],
            "children":[{"name":"Panel","active":False,"components":[FULL,{"type":"Image","color":[0,0,0,0.55]}],
                         "children":[win]}]+list(extra_children)}
def cover(name, color, label=None):
    o={"name":name,"active":False,"components":[FULL,{"type":"Image","color":list(color)}]}
    if label: o["children"]=[{"name":"Label","components":[rt(size=(900,160)),{"type":"Text","text":label,"fontSize":72,"color":WHITE,"alignment":"MiddleCenter"}]}]
    return o
BLUE=(0.1,0.45,1,1); GREEN=(0.15,0.7,0.3,1); GREY=(0.3,0.34,0.45,1); RED=(0.85,0.2,0.15,1); GOLD=(0.95,0.6,0.1,1)
def heading(title, message, accent, left=0.03):
    return [text("Title",title,76,(left,0.5),(0.45,0.95),accent[:3]+(1,),style="Bold"),
            text("Message",message,38,(left,0.06),(0.45,0.5),(0.85,0.9,1,1))]
panels={}
panels['check_point_panel']=panel("CheckPointPanel",{"type":"CheckPointPanel","panelUi":"Panel"},
    window(BLUE, heading("CHECKPOINT!","Progress saved. A fall now brings you back here.",(0.45,0.75,1))+
           buttons([("ContinueButton","Continue","ContinueButton",GREEN)],"CheckPointPanel",left=0.62)))
panels['fail_panel']=panel("FailPanel",{"type":"FailPanel","panelUi":"Panel"},
    window(RED, heading("YOU FELL!","Run again from the last checkpoint, or watch a short ad to skip ahead.",(1,0.45,0.35))+
           buttons([("RestartButton","Restart","RestartButton",BLUE),("SkipWithAdButton","Skip (ad)","SkipWithAdButton",GOLD)],"FailPanel")+
           # A free skip for builds that sell tickets; hidden in this game.
           [dict(button("SkipWithTicketsButton","Skip (ticket)",(0.46,0.02),(0.7,0.2),"SkipWithTicketsButton",GREY),active=False)]))
panels['fail_panel']['children'][0]['children'][0]['children'][-1]['components'][2]['onClick'][0]['component']="FailPanel"
panels['pause_panel']=panel("PausePanel",{"type":"PausePanel","panelUi":"Panel","settingsPanel":None,"loadingPanel":"LoadingPanel","blackscneen":"BlackScreen"},
    window(GREY, heading("PAUSED","The run goes on behind this panel.",(0.8,0.85,1))+
           buttons([("HomeButton","Home","Home",GREY),("SettingsButton","Settings","Settings",BLUE),("ResumeButton","Resume","Resume",GREEN)],"PausePanel")),
    extra_children=[cover("LoadingPanel",(0.05,0.07,0.15,1),"Loading..."),cover("BlackScreen",(0,0,0,1))])
win_items=[{"name":"Character","components":[rt((0.02,0.1),(0.14,0.9)),{"type":"Image","color":WHITE,"preserveAspect":True}]}]+\
    heading("LEVEL COMPLETE!","Great run, officer!",(0.45,1,0.5),left=0.16)+\
    buttons([("HomeButton","Home","Home",GREY),("NextButton","Next","Next",GREEN)],"WinPanel")
for o in win_items:
    if o["name"]=="Title": o["components"][1]["fontSize"]=58
panels['win_panel']=panel("WinPanel",{"type":"WinPanel","panelUi":"Panel","nextSceneIndex":1,"loadingPanel":"LoadingPanel","charImage":"Panel/Window/Character","characterSkinSwitcher":None},
    window(GREEN, win_items), extra_children=[cover("LoadingPanel",(0.05,0.07,0.15,1),"Loading...")])
for name,p in panels.items():
    open(os.path.join(OUT,name+'.json'),'w').write(json.dumps(p,indent=1)+'\n')
